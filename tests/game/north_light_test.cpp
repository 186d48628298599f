/*
 * Follows the light switch and the lamp through taps and restarts. The switch passes each flip on
 * to the listeners registered with it and is off again after a restart; a tap on the lamp moves
 * the bulb's entry into the bag, sends the bulb picture to nouse and saves the lamp's state.
 * Launch builds and wires the wall, the bag and two recording listeners before waking them, and
 * Relaunch does so again over the store that was kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/north/light.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BindClick;
using test::BoolProbe;

// The north wall with the light switch and the lamp holding the bulb.
class NorthLightTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<test::BagRig>(t, *rig->canvas);
    book = &bags->Entry("orvanebook");
    bulbEntry = &bags->Entry("bulb");
    GameObject& wall = rig->views["north"]->AddChild("wall");
    wall.size = {1660, 1080};

    switchObject = &AddPicture(wall, "switch", {72, 40, 0}, {100, 160}, true);
    lightSwitch = &t.Add<NorthSwitch>(*switchObject);
    auto& switchFrames = t.Add<EnvItemImage>(*switchObject);
    switchFrames.ImageList = {{"switch_off.svg"}, {"switch_on.svg"}};
    switchFrames.ImageIndexList = {0, 1};
    BindClick(*switchObject, *switchObject, "NorthSwitch", "OnClick");

    lampObject = &AddPicture(wall, "lamp", {220, 0, 0}, {180, 300}, true);
    lamp = &t.Add<NorthLight>(*lampObject);
    bulbOnWall = &AddPicture(*lampObject, "bulb", {0, 60, 0}, {90, 110});
    t.Add<EnvItem>(*bulbOnWall);
    // `item` is the bulb's entry for the bag and `bulb` the picture hanging in the lamp: two
    // objects, of which a tap brings one in and puts the other away.
    lamp->item = bulbEntry;
    lamp->bag = bags->bagObject;
    lamp->bulb = bulbOnWall;
    BindClick(*lampObject, *lampObject, "NorthLight", "OnClick");

    listeners = &rig->canvas->AddChild("listeners");
    first = &t.Add<BoolProbe>(listeners->AddChild("first"));
    second = &t.Add<BoolProbe>(listeners->AddChild("second"));

    rig->Wake();
    rig->Enter();
  }

  void Relaunch() {
    // The store outlasts this call, but Launch then reassigns the fixture's pointers, so a test
    // must not keep a copy of one across it.
    t.Restart();
    Launch();
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<test::BagRig> bags;
  GameObject* book = nullptr;
  GameObject* bulbEntry = nullptr;
  GameObject* switchObject = nullptr;
  NorthSwitch* lightSwitch = nullptr;
  GameObject* lampObject = nullptr;
  NorthLight* lamp = nullptr;
  GameObject* bulbOnWall = nullptr;
  GameObject* listeners = nullptr;
  BoolProbe* first = nullptr;
  BoolProbe* second = nullptr;
};

TEST_F(NorthLightTest, ListenersHearEveryFlipOnceInRegistrationOrderAndNothingAtRegistration) {
  std::vector<std::string> journal;
  // Both callbacks write to one journal, so it records their order as well as their number.
  first->onHear = [&journal](bool on) { journal.push_back(std::string("first:") + (on ? "on" : "off")); };
  second->onHear = [&journal](bool on) { journal.push_back(std::string("second:") + (on ? "on" : "off")); };
  lightSwitch->OnSwitch(first, &BoolProbe::Hear);
  lightSwitch->OnSwitch(second, &BoolProbe::Hear);
  lightSwitch->OnSwitch(first, &BoolProbe::Hear);  // the same listener again adds nothing
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(lightSwitch->triggerSwitchList.Size(), 2U);

  t.Tap(*switchObject);
  t.Tap(*switchObject);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:on", "second:on", "first:off", "second:off"}));
}

TEST_F(NorthLightTest, AListenerRegisteredWhileOnHearsOnlyTheNextFlip) {
  t.Tap(*switchObject);
  ASSERT_EQ(lightSwitch->state, 1);
  lightSwitch->OnSwitch(first, &BoolProbe::Hear);
  // Thirty frames are half a second, time enough for a late call about the current state to show
  // up.
  t.Frames(30);
  EXPECT_TRUE(first->heard.empty());
  t.Tap(*switchObject);
  EXPECT_EQ(first->heard, (std::vector<bool>{false}));
}

TEST_F(NorthLightTest, TheSwitchShowsItsPositionButNeverSavesIt) {
  const std::string key = "north|wall|switch";
  t.Tap(*switchObject);
  t.Frames(2);
  EXPECT_EQ(switchObject->image->picture, "switch_on.svg");
  // The 0 was written at the first launch as the scene's state; the flip to 1 leaves it alone.
  EXPECT_EQ(t.store.GetInt(key, -1), 0);
  t.Tap(*switchObject);
  t.Frames(2);
  EXPECT_EQ(switchObject->image->picture, "switch_off.svg");

  t.Tap(*switchObject);
  // The switch must be on before the restart, or finding it off afterwards would prove nothing.
  ASSERT_EQ(lightSwitch->state, 1);
  Relaunch();
  EXPECT_EQ(lightSwitch->state, 0);  // every launch starts dark, like the listeners
  EXPECT_EQ(t.store.GetInt(key, -1), 0);
}

TEST_F(NorthLightTest, ATapTakesTheBulbIntoTheBagOnceAndItStaysTakenAfterARestart) {
  t.Tap(*lampObject);
  t.Wait(0.5);
  EXPECT_EQ(lamp->state, 1);
  EXPECT_EQ(t.store.GetInt("north|wall|lamp", -1), 1);
  EXPECT_EQ(bags->Saved(), "bulb,orvanebook");
  EXPECT_EQ(bulbOnWall->Parent(), rig->nouse);
  EXPECT_TRUE(t.Sounded("pick"));

  // The lamp is already at state 1, so this tap must not add a second bulb.
  t.Tap(*lampObject);
  t.Wait(0.5);
  EXPECT_EQ(bags->Saved(), "bulb,orvanebook");

  // Launch hangs the bulb in the lamp again, and waking must put it away because the lamp's saved
  // state is 1.
  Relaunch();
  EXPECT_EQ(lamp->state, 1);
  EXPECT_EQ(bulbOnWall->Parent(), rig->nouse);
  EXPECT_TRUE(bags->InBag(*bulbEntry));
  t.Tap(*lampObject);
  t.Wait(0.5);
  EXPECT_EQ(bags->Saved(), "bulb,orvanebook");
}

TEST_F(NorthLightTest, TheBulbFliesFromWhereItHangsOnTheWall) {
  const Vec3 hanging = bulbOnWall->WorldPosition();
  t.Tap(*lampObject);
  // The flying copy of the entry's picture is parked in "nouse" while it flies.
  GameObject* flying = nullptr;
  for (const auto& c : rig->nouse->Children()) {
    if (c->name == "img") {
      flying = c.get();
    }
  }
  ASSERT_NE(flying, nullptr);
  const Vec3 from = flying->WorldPosition();
  // Asks for nearness rather than equality, as the copy may already be on its way when the tap
  // returns.
  EXPECT_LT(std::abs(from.x - hanging.x), 40.0F);
  EXPECT_LT(std::abs(from.y - hanging.y), 40.0F);
}

TEST_F(NorthLightTest, WithoutABagTheBulbStaysInTheLampAndTheFaultIsLogged) {
  // With no bag to take the bulb the lamp must change nothing: a saved state of 1 would put the
  // bulb away at later launches without the bag ever holding it.
  lamp->bag = ObjRef();
  t.Tap(*lampObject);
  t.Wait(0.5);
  EXPECT_EQ(lamp->state, 0);
  EXPECT_EQ(t.store.GetInt("north|wall|lamp", -1), 0);
  EXPECT_EQ(bulbOnWall->Parent(), lampObject);
  bool logged = false;
  for (const auto& line : t.log.Lines()) {
    logged = logged || line.text.find("lamp north|wall|lamp") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace er
