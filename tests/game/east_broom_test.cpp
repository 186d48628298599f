#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/broom.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// `count` states of one picture each, named NAME_sSTATE.svg; state 1 of the
// coral has three, as it grows.
void AddStates(test::TestWorld& t, GameObject& o, int count) {
  auto& frames = t.Add<EnvItemImage>(o);
  for (int s = 0; s < count; ++s) {
    const int pictures = o.name == "coral" && s == 1 ? 3 : 1;
    for (int k = 0; k < pictures; ++k) {
      frames.ImageList.push_back({o.name + "_s" + std::to_string(s) + ".svg"});
    }
    frames.ImageIndexList.push_back(static_cast<int>(frames.ImageList.size()) - 1);
  }
}

// The broom, the heap with the paper under it, and the seed box with its parts.
class EastBroomTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    paperEntry = &bags->Entry("paper1");
    seedEntry = &bags->Entry("seed");
    potionEntry = &bags->Entry("potion1");
    coralEntry = &bags->Entry("coral");
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "seed,potion1");
    }
    rig->audio->sfxSounds.push_back({"broom", {"broom.ogg"}});

    GameObject& wall = rig->views["east"]->AddChild("wall");
    wall.size = {1660, 1080};
    paperObject = &AddPicture(wall, "paper", {300, -400, 0}, {100, 60});
    paper = &t.Add<EastPaper1>(*paperObject);
    paper->paper1 = paperEntry;
    paper->bag = bags->bagObject;
    BindClick(*paperObject, *paperObject, "EastPaper1", "OnClick");
    heapObject = &AddPicture(wall, "heap", {300, -400, 0}, {200, 100});
    heap = &t.Add<EastAsh>(*heapObject);
    AddStates(t, *heapObject, 5);

    boxObject = &AddPicture(wall, "box", {0, -300, 0}, {200, 300}, true);
    box = &t.Add<EastBox>(*boxObject);
    BindClick(*boxObject, *boxObject, "EastBox", "OnClick");
    for (const char* part : {"ash", "seed1", "seed2", "coral"}) {
      GameObject& o = AddPicture(*boxObject, part, {0, 0, 0}, {200, 300});
      parts.push_back(&t.Add<EnvItem>(o));
      AddStates(t, o, std::string(part) == "ash" ? 4 : 3);
    }
    box->ash = &parts[0]->gameObject();
    box->currentSeed = &parts[1]->gameObject();
    box->currentSeed2 = &parts[2]->gameObject();
    box->coral = &parts[3]->gameObject();
    box->seed = seedEntry;
    box->potion = potionEntry;
    box->bagCoral = coralEntry;
    box->bag = bags->bagObject;

    broomObject = &AddPicture(wall, "broom", {600, -200, 0}, {80, 360}, true);
    broom = &t.Add<EashBroom>(*broomObject);
    auto& sweep = t.Add<EnvItemImage>(*broomObject);
    sweep.ImageList = {{"broom_rest.svg"}, {"sweep1.svg"}, {"sweep2.svg"}};
    sweep.ImageIndexList = {0, 2};
    broom->ash = heapObject;
    broom->box = boxObject;
    broom->paper = paperObject;
    BindClick(*broomObject, *broomObject, "EashBroom", "OnClick");
    rig->Wake();
    rig->Enter();
    rig->GoTo("east");
  }

  void Relaunch() {
    t.Restart();
    parts.clear();
    Launch();
  }

  // Four passes of two pictures, 333 ms apart.
  void Sweep() {
    t.Tap(*broomObject);
    t.Wait(3.0);
  }
  void TapBox(GameObject* selected) {
    if (selected != nullptr) {
      BagRig::Select(*selected);
    }
    t.Tap(*boxObject);
    t.Wait(0.5);
  }
  [[nodiscard]] std::vector<int> Parts() const {
    return {parts[0]->state, parts[1]->state, parts[2]->state, parts[3]->state};
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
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
    EXPECT_EQ(t.store.GetInt("east|wall|heap", -1), sweep);
    EXPECT_EQ(parts[0]->state, std::min(sweep, 3));
    EXPECT_EQ(t.store.GetInt("east|wall|box|ash", -1), std::min(sweep, 3));
    EXPECT_EQ(broomObject->image->picture, "broom_rest.svg");  // the picture from before the sweep
    EXPECT_EQ(paper->state, sweep == 4 ? 1 : 0);
    EXPECT_EQ(paperObject->image->clickable, sweep == 4);
  }
  EXPECT_EQ(t.SoundCount("broom"), 4);
  EXPECT_EQ(broom->state, 2);
  EXPECT_FALSE(broomObject->image->clickable);
  EXPECT_EQ(heapObject->image->picture, "heap_s4.svg");

  t.Tap(*paperObject);
  t.Wait(0.5);
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(t.store.GetInt("east|wall|paper", -1), 2);
  EXPECT_TRUE(bags->InBag(*paperEntry));
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
}

TEST_F(EastBroomTest, AfterARestartWithTheHeapGoneTheBroomSweepsOnceAndRetires) {
  for (int i = 0; i < 4; ++i) {
    Sweep();
  }
  Relaunch();
  EXPECT_EQ(broom->state, 0);
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
  Sweep();
  EXPECT_EQ(t.SoundCount("broom"), 1);
  EXPECT_EQ(heap->state, 4);
  EXPECT_EQ(parts[0]->state, 3);
  EXPECT_EQ(broom->state, 2);
  EXPECT_FALSE(broomObject->image->clickable);
}

TEST_F(EastBroomTest, TheBoxTakesTheSeedOnlyWhenFullAndThePotionOnlyAfterTheSeed) {
  TapBox(seedEntry);    // empty box
  TapBox(potionEntry);  // no seed planted
  for (int i = 0; i < 3; ++i) {
    Sweep();
  }
  TapBox(potionEntry);  // full of ash, but still no seed
  EXPECT_EQ(Parts(), (std::vector<int>{3, 0, 0, 0}));
  EXPECT_EQ(bags->Saved(), "seed,potion1");
  EXPECT_FALSE(t.Sounded("bling"));

  TapBox(seedEntry);
  EXPECT_EQ(Parts(), (std::vector<int>{3, 1, 1, 0}));
  EXPECT_EQ(bags->Saved(), "potion1");
  EXPECT_EQ(t.store.GetInt("east|wall|box|seed1", -1), 1);
  EXPECT_EQ(t.store.GetInt("east|wall|box|seed2", -1), 1);
  t.Wait(1.5);
  EXPECT_EQ(parts[2]->gameObject().image->picture, "seed2_s1.svg");  // shown after its delay
}

TEST_F(EastBroomTest, TheCoralGrowsFromThePotionAndIsTakenWithTheNextTapAfterItGrew) {
  for (int i = 0; i < 3; ++i) {
    Sweep();
  }
  TapBox(seedEntry);
  BagRig::Select(*potionEntry);
  t.Tap(*boxObject);
  EXPECT_EQ(Parts(), (std::vector<int>{3, 1, 2, 1}));
  EXPECT_EQ(bags->Saved(), "");
  EXPECT_FALSE(boxObject->image->clickable);  // while the coral grows
  t.Tap(*boxObject);
  EXPECT_EQ(parts[3]->state, 1);
  t.Wait(1.0);
  EXPECT_TRUE(boxObject->image->clickable);
  TapBox(nullptr);
  EXPECT_EQ(Parts(), (std::vector<int>{3, 2, 2, 2}));
  EXPECT_EQ(t.store.GetInt("east|wall|box|coral", -1), 2);
  EXPECT_TRUE(bags->InBag(*coralEntry));
  TapBox(nullptr);  // nothing more to give
  EXPECT_EQ(bags->Saved(), "coral");
}

}  // namespace
}  // namespace er
