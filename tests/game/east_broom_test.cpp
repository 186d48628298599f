/*
 * Plays the east floor's chain of tasks by tapping the shipped scene. Sweeping with the broom
 * wears down the heap and fills the seed box with ash; the fourth sweep uncovers the paper, and a
 * full box takes the seed, then the potion, and finally gives the coral. Progress is checked both
 * in the objects' states and in the store, since the heap, paper and box parts must outlast a
 * restart while the broom's own state does not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/broom.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped east floor: the broom, the heap with the paper under it, and
// the seed box with its parts.
class EastBroomTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    // Only the first launch fills the bag. After a restart the saved bag must stand, or used items
    // would come back.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "seed,potion1");
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("east");
    paperEntry = &rig->Entry("paper1");
    seedEntry = &rig->Entry("seed");
    potionEntry = &rig->Entry("potion1");
    coralEntry = &rig->Entry("coral");
    paperObject = &rig->Takeable("east", "wall/floor/paper1");
    paper = paperObject->Get<EastPaper1>();
    heapObject = &rig->View("east", "wall/floor/heap");
    heap = heapObject->Get<EastAsh>();
    boxObject = &rig->View("east", "wall/floor/seedbox");
    box = boxObject->Get<EastBox>();
    broomObject = &rig->View("east", "wall/floor/broom");
    broom = broomObject->Get<EashBroom>();
    ASSERT_TRUE(paper != nullptr && heap != nullptr && box != nullptr && broom != nullptr);
    // The order fixes the indexes used in the tests: 0 ash, 1 seed, 2 second seed picture, 3
    // coral. A reference that isn't set becomes null and fails the check below.
    for (const ObjRef* part : {&box->ash, &box->currentSeed, &box->currentSeed2, &box->coral}) {
      parts.push_back(*part ? (*part)->Get<EnvItem>() : nullptr);
      ASSERT_NE(parts.back(), nullptr);
    }
    nouse = &rig->At("Canvas/room/nouse");
  }

  void Relaunch() {
    t.Restart();
    // Launch appends to the list, so without this parts[0] to parts[3] would still point into the
    // scene before the restart.
    parts.clear();
    Launch();
  }

  // Four passes of two pictures, 333 ms apart.
  void Sweep() {
    t.Tap(*broomObject);
    // Eight pictures at 333 ms take about 2.7 s, so the sweep is over when this returns.
    t.Wait(3.0);
  }
  // With null the box is tapped without selecting anything first, as when the grown coral is
  // taken.
  void TapBox(GameObject* selected) {
    if (selected != nullptr) {
      rig->Select(*selected);
    }
    t.Tap(*boxObject);
    t.Wait(0.5);
  }
  [[nodiscard]] std::vector<int> Parts() const {
    return {parts[0]->state, parts[1]->state, parts[2]->state, parts[3]->state};
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* nouse = nullptr;
  GameObject* paperEntry = nullptr;
  GameObject* seedEntry = nullptr;
  GameObject* potionEntry = nullptr;
  GameObject* coralEntry = nullptr;
  GameObject* paperObject = nullptr;
  EastPaper1* paper = nullptr;
  GameObject* heapObject = nullptr;
  EastAsh* heap = nullptr;
  GameObject* boxObject = nullptr;
  EastBox* box = nullptr;
  std::vector<EnvItem*> parts;  // ash, seed, second seed picture, coral
  GameObject* broomObject = nullptr;
  EashBroom* broom = nullptr;
};

TEST_F(EastBroomTest, FourSweepsClearTheHeapFillTheBoxAndTheLastUncoversThePaper) {
  for (int sweep = 1; sweep <= 4; ++sweep) {
    SCOPED_TRACE(sweep);
    t.Tap(*broomObject);
    t.Wait(1.0);
    t.Tap(*broomObject);  // ignored while it sweeps
    EXPECT_EQ(broom->state, 1);
    t.Wait(2.0);
    EXPECT_EQ(heap->state, sweep);
    EXPECT_EQ(t.store.GetInt("east|wall|floor|heap", -1), sweep);
    // The box is full at 3, so the fourth sweep takes the heap to 4 but leaves the ash at 3.
    EXPECT_EQ(parts[0]->state, std::min(sweep, 3));
    EXPECT_EQ(t.store.GetInt("east|wall|floor|seedbox|ash", -1), std::min(sweep, 3));
    EXPECT_EQ(broomObject->image->picture, "east/broom.svg");  // the picture from before the sweep
    EXPECT_EQ(paper->state, sweep == 4 ? 1 : 0);
    EXPECT_EQ(paperObject->image->clickable, sweep == 4);
  }
  // Eight taps but four sounds: the taps made during a sweep started nothing.
  EXPECT_EQ(t.SoundCount("broom"), 4);
  EXPECT_EQ(broom->state, 2);
  EXPECT_FALSE(broomObject->image->clickable);
  EXPECT_EQ(heapObject->image->picture, "east/ash4.svg");  // the heap gone, the swept floor left

  t.Tap(*paperObject);
  t.Wait(0.5);
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(t.store.GetInt("east|wall|floor|paper1", -1), 2);
  EXPECT_TRUE(rig->InBag(*paperEntry));
  EXPECT_EQ(paperObject->Parent(), nouse);
}

TEST_F(EastBroomTest, AfterARestartWithTheHeapGoneTheBroomSweepsOnceAndRetires) {
  for (int i = 0; i < 4; ++i) {
    Sweep();
  }
  Relaunch();
  // The broom comes back ready although it had retired at 2, while the heap stays at 4, so one
  // more sweep is needed to retire it again.
  EXPECT_EQ(broom->state, 0);
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
  Sweep();
  // The count starts over with the restart, so this is the one sweep made since.
  EXPECT_EQ(t.SoundCount("broom"), 1);
  EXPECT_EQ(heap->state, 4);
  EXPECT_EQ(parts[0]->state, 3);
  EXPECT_EQ(broom->state, 2);
  EXPECT_FALSE(broomObject->image->clickable);
}

TEST_F(EastBroomTest, TheBoxTakesTheSeedOnlyWhenFullAndThePotionOnlyAfterTheSeed) {
  TapBox(seedEntry);    // empty box
  TapBox(potionEntry);  // no seed planted
  // Three sweeps are just enough to fill the box.
  for (int i = 0; i < 3; ++i) {
    Sweep();
  }
  TapBox(potionEntry);  // full of ash, but still no seed
  EXPECT_EQ(Parts(), (std::vector<int>{3, 0, 0, 0}));
  EXPECT_EQ(rig->Saved(), "seed,potion1");
  EXPECT_FALSE(t.Sounded("bling"));

  TapBox(seedEntry);
  // Planting moves both seed pictures to 1 together and uses up the seed.
  EXPECT_EQ(Parts(), (std::vector<int>{3, 1, 1, 0}));
  EXPECT_EQ(rig->Saved(), "potion1");
  EXPECT_EQ(t.store.GetInt("east|wall|floor|seedbox|seed1", -1), 1);
  EXPECT_EQ(t.store.GetInt("east|wall|floor|seedbox|seed2", -1), 1);
  t.Wait(1.5);
  EXPECT_EQ(parts[2]->gameObject().image->picture, "east/box_sprout1.svg");  // shown after its delay
}

TEST_F(EastBroomTest, TheCoralGrowsFromThePotionAndIsTakenWithTheNextTapAfterItGrew) {
  for (int i = 0; i < 3; ++i) {
    Sweep();
  }
  TapBox(seedEntry);
  rig->Select(*potionEntry);
  // Tapped directly because TapBox would wait half a second, and the states are wanted at the
  // moment the coral starts to grow.
  t.Tap(*boxObject);
  EXPECT_EQ(Parts(), (std::vector<int>{3, 1, 2, 1}));
  EXPECT_EQ(rig->Saved(), "");
  EXPECT_FALSE(boxObject->image->clickable);  // while the coral grows
  t.Tap(*boxObject);
  EXPECT_EQ(parts[3]->state, 1);
  t.Wait(1.0);
  EXPECT_TRUE(boxObject->image->clickable);
  TapBox(nullptr);
  // Taking the coral moves it and the first seed picture from 1 to 2; the second picture already
  // reached 2 with the potion.
  EXPECT_EQ(Parts(), (std::vector<int>{3, 2, 2, 2}));
  EXPECT_EQ(t.store.GetInt("east|wall|floor|seedbox|coral", -1), 2);
  EXPECT_TRUE(rig->InBag(*coralEntry));
  TapBox(nullptr);  // nothing more to give
  EXPECT_EQ(rig->Saved(), "coral");
}

}  // namespace
}  // namespace er
