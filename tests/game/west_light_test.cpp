/*
 * Takes a lamp that needs a bulb from the bag through ignored taps, fitting, telling its
 * listeners, following a switch in another view and coming back after a restart. Launch builds
 * room, bag, switch and lamp, wires them while nothing is awake, then enters the west view;
 * Relaunch repeats that on the store the earlier run wrote. Two probes, one before and one after
 * the lamp in the tree, write their names to a shared journal, which shows both the number and the
 * order of the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/north/light.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"
#include "game/west/light.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// Counts the lamp's finished calls; with `lamp` set it registers itself on
// its own first frame, as the puzzles that wait for the lamp do.
class FinishProbe final : public Behaviour {
  ER_BEHAVIOUR(FinishProbe)

 public:
  ObjRef lamp;
  std::vector<std::string>* journal = nullptr;
  int calls = 0;
  void Start() override {
    // Without a lamp nothing is registered, so a probe added inside a test hears only what that
    // test registers by hand.
    if (auto* light = lamp ? lamp->Get<WestLight>() : nullptr) {
      light->OnFinish(this, &FinishProbe::Done);
    }
  }
  void Done() {
    ++calls;
    if (journal != nullptr) {
      journal->push_back(gameObject().name);
    }
  }
};

class WestLightTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    book = &bags->Entry("orvanebook");
    bulbEntry = &bags->Entry("bulb");
    // Seeded on the first launch only. After a relaunch the saved bag must stand, or a used bulb
    // would be back in it.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "bulb,orvanebook");
    }

    // Registered before the lamp's first frame: it lies earlier in the tree.
    early = &t.Add<FinishProbe>(rig->views["north"]->AddChild("early"));
    GameObject& northWall = rig->views["north"]->AddChild("wall");
    switchObject = &AddPicture(northWall, "switch", {72, 40, 0}, {100, 160}, true);
    lightSwitch = &t.Add<NorthSwitch>(*switchObject);
    BindClick(*switchObject, *switchObject, "NorthSwitch", "OnClick");

    GameObject& westWall = rig->views["west"]->AddChild("wall");
    westWall.size = {1660, 1080};
    lighton = &AddPicture(westWall, "lighton", {490, 120, 0}, {600, 600});
    lighton->SetActive(false);
    lampObject = &AddPicture(westWall, "lamp", {490, 120, 0}, {300, 260}, true);
    lamp = &t.Add<WestLight>(*lampObject);
    auto& frames = t.Add<EnvItemImage>(*lampObject);
    frames.ImageList = {{"lamp_empty.svg"}, {"lamp_fitted1.svg"}, {"lamp_fitted2.svg"}};
    // The finished lamp, state 1, ends on lamp_fitted2.svg, which is ImageList[2], the index held
    // in the second entry here.
    frames.ImageIndexList = {0, 2};
    auto& change = t.Add<ViewChange>(*lampObject);
    change.control = &rig->dir->gameObject();
    change.nextView = rig->views["top"];
    lamp->bulb = bulbEntry;
    lamp->northSwitch = switchObject;
    lamp->lighton = lighton;
    BindClick(*lampObject, *lampObject, "WestLight", "OnClick");
    // Registered after the lamp's first frame.
    late = &t.Add<FinishProbe>(rig->views["top"]->AddChild("late"));

    // Must be set before Wake, because each probe reads its lamp in Start.
    for (FinishProbe* p : {early, late}) {
      p->lamp = lampObject;
      p->journal = &journal;
    }
    rig->Wake();
    rig->Enter();
    rig->GoTo("west");
    // Drops calls made while entering, so the journal holds only what the test causes. The probes'
    // own counters are kept, and the restart test relies on them.
    journal.clear();
  }

  // Restart destroys the world, so every object pointer taken before it is dead; Launch assigns
  // them all anew. Only the store carries the progress over.
  void Relaunch() {
    t.Restart();
    Launch();
  }

  void FitBulb() {
    BagRig::Select(*bulbEntry);
    t.Tap(*lampObject);
  }

  // The switch hangs in the north view, which must be shown for the tap to reach it. Each change
  // of view waits out its fade.
  void Flip() {
    rig->GoTo("north");
    t.Tap(*switchObject);
    rig->GoTo("west");
  }

  // Declared before rig and bags, which keep references to it, so it is destroyed after them.
  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  std::vector<std::string> journal;
  GameObject* book = nullptr;
  GameObject* bulbEntry = nullptr;
  GameObject* switchObject = nullptr;
  NorthSwitch* lightSwitch = nullptr;
  GameObject* lighton = nullptr;
  GameObject* lampObject = nullptr;
  WestLight* lamp = nullptr;
  FinishProbe* early = nullptr;
  FinishProbe* late = nullptr;
};

TEST_F(WestLightTest, TheEmptyLampIgnoresATapUnlessTheBulbIsSelected) {
  struct Case {
    const char* what;
    GameObject* selected;
  };
  const Case cases[] = {{"nothing selected", nullptr}, {"the book selected", book}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.selected != nullptr) {
      BagRig::Select(*c.selected);
    }
    t.Tap(*lampObject);
    t.Wait(0.5);
    EXPECT_EQ(lamp->state, 0);
    EXPECT_EQ(bags->Saved(), "bulb,orvanebook");
    // The tap itself still sounds, though the lamp does nothing with it.
    EXPECT_TRUE(t.Sounded("tap_object"));
    EXPECT_EQ(lampObject->image->picture, "lamp.svg");  // the scene's empty-lamp picture stays
    EXPECT_TRUE(journal.empty());
  }
}

TEST_F(WestLightTest, FittingTheBulbUsesItUpSavesAndTellsEveryListenerOnceInOrder) {
  FitBulb();
  EXPECT_EQ(lamp->state, 1);
  // The key is the lamp's path from its view down. The default of -1 tells a missing entry from a
  // saved 0.
  EXPECT_EQ(t.store.GetInt("west|wall|lamp", -1), 1);
  EXPECT_EQ(bags->Saved(), "orvanebook");
  EXPECT_FALSE(bulbEntry->Get<BagItem>()->active);
  EXPECT_EQ(journal, (std::vector<std::string>{"early", "late"}));
  // The state changes at once, but the picture is given a second to reach its last frame.
  t.Wait(1.0);
  EXPECT_EQ(lampObject->image->picture, "lamp_fitted2.svg");
}

TEST_F(WestLightTest, AListenerIsCalledAtRegistrationOnlyWhenTheLampIsFinished) {
  GameObject& holder = rig->views["south"]->AddChild("waiting");
  auto& waiting = t.Add<FinishProbe>(holder);
  lamp->OnFinish(&waiting, &FinishProbe::Done);
  lamp->OnFinish(&waiting, &FinishProbe::Done);
  EXPECT_EQ(waiting.calls, 0);
  FitBulb();
  EXPECT_EQ(waiting.calls, 1);  // registered twice, held once

  auto& after = t.Add<FinishProbe>(holder);
  lamp->OnFinish(&after, &FinishProbe::Done);
  EXPECT_EQ(after.calls, 1);
  // Counted after the first registration, so an equal size below shows that the repeat added
  // nothing.
  const std::size_t held = lamp->triggerFinishList.Size();
  lamp->OnFinish(&after, &FinishProbe::Done);
  EXPECT_EQ(after.calls, 2);  // called again at once, but not held twice
  EXPECT_EQ(lamp->triggerFinishList.Size(), held);
}

TEST_F(WestLightTest, AfterARestartEarlyListenersAreCalledTwiceAndLateOnesOnce) {
  FitBulb();
  Relaunch();
  EXPECT_EQ(lamp->state, 1);
  // These probes are new, so the counts cover this launch alone, and each registered just once. A
  // listener that starts before the lamp must therefore bear being told twice.
  EXPECT_EQ(early->calls, 2);
  EXPECT_EQ(late->calls, 1);
  t.Wait(1.0);
  EXPECT_EQ(lampObject->image->picture, "lamp_fitted2.svg");
  EXPECT_FALSE(lighton->ActiveSelf());  // the switch starts off, and the lamp never sets it itself
}

TEST_F(WestLightTest, TheLightFollowsTheSwitchOnlyOnceTheBulbIsIn) {
  // The flips go on, off, on, off. Only the third both turns the switch on and finds the bulb
  // fitted, so only it lights the lamp.
  Flip();  // on, lamp empty
  EXPECT_FALSE(lighton->ActiveSelf());
  FitBulb();  // fitted while the switch is on: the light waits for the next flip
  EXPECT_FALSE(lighton->ActiveSelf());
  Flip();  // off
  EXPECT_FALSE(lighton->ActiveSelf());
  Flip();  // on
  EXPECT_TRUE(lighton->ActiveSelf());
  Flip();  // off
  EXPECT_FALSE(lighton->ActiveSelf());
}

TEST_F(WestLightTest, EveryTapOnTheFinishedLampChangesToItsView) {
  FitBulb();
  t.Wait(0.7);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The previous round ended in the top view, so the lamp has to be brought back before it can
    // be tapped.
    rig->GoTo("west");
    t.Tap(*lampObject);
    t.Wait(0.7);
    EXPECT_EQ(rig->dir->currentScene.get(), rig->views["top"]);
    EXPECT_EQ(lamp->state, 1);
  }
  // Still one call each from the fitting: later taps change the view but do not announce the
  // finish again.
  EXPECT_EQ(journal, (std::vector<std::string>{"early", "late"}));
}

}  // namespace
}  // namespace er
