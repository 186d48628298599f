/*
 * Exercises a scrim that follows a switch and a lamp, a shelf object that appears and is then
 * taken, and two components that sound on taps. The scrim and shelf fixtures build their whole
 * scene in Launch and wire the parts before waking the rig. Calling t.Restart() and then Launch()
 * again plays a second session on the same store, so what survives is what the components saved.
 * State changes are mostly checked right after the call that causes them, while taps get time to
 * play out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/north/light.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/light_scrim.hpp"
#include "game/room/shelf_item.hpp"
#include "game/room/tap_items.hpp"
#include "game/west/light.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// --- the light scrim ------------------------------------------------------------

class LightScrimTest : public ::testing::Test {
 protected:
  // sceneAlpha is the opacity the picture has in the scene, and alpha is the one the scrim uses
  // when it shows. Keeping them different lets a test tell an untouched picture from one the scrim
  // has set.
  void Launch(float sceneAlpha = 0.25F, float alpha = 1.0F) {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    bulbEntry = &bags->Entry("bulb");
    // Seeds the bag on a first launch only. After a restart the saved bag counts, so a bulb that
    // was used up does not return.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "bulb");
    }
    GameObject& north = *rig->views["north"];
    switchObject = &AddPicture(north, "switch", {72, 40, 0}, {100, 160}, true);
    lightSwitch = &t.Add<NorthSwitch>(*switchObject);
    GameObject& lampObject = AddPicture(*rig->views["west"], "lamp", {490, 120, 0}, {300, 260}, true);
    lamp = &t.Add<WestLight>(lampObject);
    lamp->bulb = bulbEntry;
    lamp->northSwitch = switchObject;

    scrimObject = &AddPicture(*rig->content->Parent(), "scrim", {340, 0, 0}, {1660, 1080});
    scrimObject->image->color = {1, 1, 1, sceneAlpha};
    scrim = &t.Add<LightScrim>(*scrimObject);
    scrim->northSwitch = switchObject;
    scrim->lightBub = &lampObject;
    scrim->alpha = alpha;
    rig->Wake();
    t.Frames(1);
  }

  void FitBulb() {
    // The bulb has to be selected before the click, because the lamp is fitted with what is
    // selected in the bag.
    BagRig::Select(*bulbEntry);
    lamp->OnClick();
  }
  [[nodiscard]] float Alpha() const { return scrimObject->image->color.a; }

  // Kept ahead of the rigs, which are built on it, so that it is destroyed after them.
  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* bulbEntry = nullptr;
  GameObject* switchObject = nullptr;
  NorthSwitch* lightSwitch = nullptr;
  WestLight* lamp = nullptr;
  GameObject* scrimObject = nullptr;
  LightScrim* scrim = nullptr;
};

TEST_F(LightScrimTest, ShowsExactlyWhileTheSwitchIsOnAndTheLampIsFinished) {
  struct Step {
    const char* what;
    char event;  // 's' flips the switch, 'b' fits the bulb
    float alpha;
  };
  // The scrim needs both conditions, so both orders are run. In the first, the switch alone gives
  // 0, the bulb then gives 1, switching off gives 0 and switching on again gives 1.
  const std::vector<std::vector<Step>> runs = {
      {{"on before the bulb", 's', 0}, {"bulb fitted while on", 'b', 1}, {"off", 's', 0}, {"on again", 's', 1}},
      {{"bulb first", 'b', 0}, {"on", 's', 1}, {"off", 's', 0}},
  };
  for (const auto& run : runs) {
    t.Restart();
    // Without an empty store the second run would begin with the lamp finished by the first, and
    // its "bulb first" step would test nothing.
    t.store.DeleteAll();
    Launch();
    for (const Step& step : run) {
      SCOPED_TRACE(step.what);
      step.event == 's' ? lightSwitch->OnClick() : FitBulb();
      // No frame runs between the event and this check, so the switch and the lamp must reach the
      // scrim within their own click.
      EXPECT_FLOAT_EQ(Alpha(), step.alpha);
      EXPECT_EQ(scrim->switchOn, lightSwitch->state == 1);
      EXPECT_EQ(scrim->bubFinish, lamp->state == 1);
    }
  }
}

TEST_F(LightScrimTest, KeepsTheSceneColourUntilTheFirstReportAndShowsWithItsOwnAlpha) {
  Launch(0.25F, 0.6F);
  // Waking and one frame have passed and the scene's 0.25 is still there: on a fresh store nothing
  // has been reported yet.
  EXPECT_FLOAT_EQ(Alpha(), 0.25F);
  FitBulb();
  // The lamp's report is enough to replace 0.25 with 0, although the switch has not been touched.
  EXPECT_FLOAT_EQ(Alpha(), 0.0F);
  lightSwitch->OnClick();
  EXPECT_FLOAT_EQ(Alpha(), 0.6F);
}

TEST_F(LightScrimTest, AfterARestartAFinishedLampCountsAtOnceButTheSwitchStartsOff) {
  Launch();
  FitBulb();
  lightSwitch->OnClick();
  ASSERT_FLOAT_EQ(Alpha(), 1.0F);
  t.Restart();
  Launch();
  EXPECT_TRUE(scrim->bubFinish);
  EXPECT_FALSE(scrim->switchOn);
  // 0 and not 0.25: the finished lamp is reported during the launch itself, while the switch,
  // whose state does not survive, still counts as off.
  EXPECT_FLOAT_EQ(Alpha(), 0.0F);
  lightSwitch->OnClick();
  EXPECT_FLOAT_EQ(Alpha(), 1.0F);
}

// --- the shelf item -------------------------------------------------------------

class ShelfEnvItemTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    bags->Entry("orvanebook");
    potionEntry = &bags->Entry("potion1");
    GameObject& shelf = rig->views["north"]->AddChild("shelf");
    potionObject = &AddPicture(shelf, "potion", {200, 0, 0}, {120, 160}, true);
    potion = &t.Add<ShelfEnvItem>(*potionObject);
    auto& frames = t.Add<EnvItemImage>(*potionObject);
    frames.ImageList = {{"potion_none.svg"}, {"potion_there.svg"}};
    // Each entry is the last picture of a state: state 0 ends at picture 0 and state 1 at picture
    // 1.
    frames.ImageIndexList = {0, 1};
    potion->bagItem = potionEntry;
    potion->bag = bags->bagObject;
    BindClick(*potionObject, *potionObject, "ShelfEnvItem", "OnClick");
    rig->Wake();
    rig->Enter();
  }

  // The key is the chain of object names from the view down, so renaming an object in Launch
  // changes it. The default of -1 keeps a missing entry apart from a saved 0.
  [[nodiscard]] int Saved() const { return t.store.GetInt("north|shelf|potion", -1); }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* potionEntry = nullptr;
  GameObject* potionObject = nullptr;
  ShelfEnvItem* potion = nullptr;
};

TEST_F(ShelfEnvItemTest, NotThereYetItTakesNoTapsNotEvenTheTapSound) {
  EXPECT_FALSE(potionObject->image->clickable);
  EXPECT_EQ(potionObject->image->picture, "potion_none.svg");
  t.Tap(*potionObject);
  t.Wait(0.5);
  EXPECT_EQ(potion->state, 0);
  EXPECT_TRUE(t.audio.Effects().empty());
}

TEST_F(ShelfEnvItemTest, AppearsOnceThenGoesIntoTheBagOnceAndStaysTakenAfterARestart) {
  potion->Excute();
  t.Frames(2);
  EXPECT_EQ(potion->state, 1);
  EXPECT_EQ(Saved(), 1);
  EXPECT_TRUE(potionObject->image->clickable);
  EXPECT_EQ(potionObject->image->picture, "potion_there.svg");
  potion->Excute();  // already there: nothing changes
  EXPECT_EQ(potion->state, 1);

  t.Tap(*potionObject);
  t.Wait(0.5);
  EXPECT_EQ(potion->state, 2);
  EXPECT_EQ(Saved(), 2);
  // The new item goes in front of the one already in the bag.
  EXPECT_EQ(bags->Saved(), "potion1,orvanebook");
  EXPECT_EQ(potionObject->Parent(), rig->nouse);
  potion->Excute();  // taken: nothing brings it back
  t.Tap(*potionObject);
  EXPECT_EQ(potion->state, 2);
  EXPECT_EQ(bags->Saved(), "potion1,orvanebook");

  t.Restart();
  Launch();
  EXPECT_EQ(potion->state, 2);
  // Launch puts the potion on the shelf again, so loading state 2 has to move it away once more.
  EXPECT_EQ(potionObject->Parent(), rig->nouse);
  EXPECT_TRUE(bags->InBag(*potionEntry));
}

TEST_F(ShelfEnvItemTest, OneThatAppearedIsThereAgainAfterARestart) {
  potion->Excute();
  // No frame runs after Excute, so the state must be saved inside that call to survive.
  t.Restart();
  Launch();
  EXPECT_EQ(potion->state, 1);
  EXPECT_TRUE(potionObject->image->clickable);
  EXPECT_EQ(potionObject->image->picture, "potion_there.svg");
}

TEST_F(ShelfEnvItemTest, WithoutABagATapTakesNothingAndTheFaultIsLogged) {
  potion->Excute();
  potion->bag = ObjRef();
  t.Tap(*potionObject);
  t.Wait(0.5);
  // Taking is all or nothing: without a bag the state, the saved value and the place on the shelf
  // stay as they were, and the potion can still be taken later.
  EXPECT_EQ(potion->state, 1);
  EXPECT_EQ(Saved(), 1);
  EXPECT_EQ(potionObject->Parent(), rig->views["north"]->Child("shelf"));
  EXPECT_FALSE(t.log.Lines().empty());
}

// --- the tap-sound objects ------------------------------------------------------

TEST(TapItemsTest, NoUseSoundsOnlyOnAClickAndTapItemOnEveryRelease) {
  struct Case {
    const char* what;
    bool tapItem;
    bool releasedOver;
    bool sounds;
  };
  const Case cases[] = {
      {"NoUse released over it", false, true, true},
      {"NoUse released elsewhere", false, false, false},
      {"TapItem released over it", true, true, true},
      {"TapItem released elsewhere", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    test::RoomRig rig(t);
    GameObject& object = AddPicture(*rig.views["north"], "candlestick", {0, 0, 0}, {200, 200}, true);
    if (c.tapItem) {
      t.Add<TapItem>(object).clickSound = "tap_object";
    } else {
      t.Add<NoUse>(object).clickSound = "tap_object";
    }
    rig.Wake();
    rig.Enter();
    // Lets the sounds of entering the room die down, so that the count taken next is a steady
    // base.
    t.Wait(1);
    const std::size_t before = t.audio.Effects().size();
    const Vec2 on = object.WorldRect().Centre();
    t->PointerDown(on);
    t.Frames(1);
    // The picture is 200 wide, so its edge lies 100 from the centre and a release 400 to the right
    // is clearly off it. The press is on the object in both cases.
    t->PointerUp(c.releasedOver ? on : Vec2{on.x + 400, on.y});
    t.Wait(0.2);
    EXPECT_EQ(t.audio.Effects().size() > before, c.sounds);
  }
}

}  // namespace
}  // namespace er
