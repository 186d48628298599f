#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shell/badges.hpp"
#include "game/west/door.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped west door with its lock and the hand behind it, the badge
// notice, and a bag holding whatever the test puts in it.
class DoorTest : public ::testing::Test {
 protected:
  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("west");
    for (const char* name :
         {"longkey", "bluegem", "yellowgem", "purplegem", "snacktongue", "rabbiteye", "octopus", "stick"}) {
      entries[name] = &rig->Entry(name);
    }
    doorObject = &rig->View("west", "wall/door");
    door = doorObject->Get<WestDoor>();
    lockObject = &rig->View("west", "wall/door/lock");
    lock = lockObject->Get<EnvItem>();
    handObject = &rig->View("west", "wall/hand");
    hand = handObject->Get<WestHand>();
    notice = &rig->At("Canvas/badge");
    ASSERT_TRUE(door != nullptr && lock != nullptr && hand != nullptr);
  }
  void Relaunch() {
    entries.clear();
    t.Restart();
    Launch();
  }

  void Select(const std::string& name) { rig->Select(*entries.at(name)); }
  void TapDoor() {
    t.Tap(*doorObject);
    t.Wait(0.1);
  }
  // Opens the door with the key and lets the hand come out.
  void OpenDoor() {
    Select("longkey");
    TapDoor();
    t.Wait(2.5);
    ASSERT_EQ(hand->state, 2);
  }
  // Offers a gem and waits for the taking frames and the settle.
  void Trade(const std::string& gem) {
    Select(gem);
    TapDoor();
    t.Wait(2.5);
  }
  [[nodiscard]] bool InBag(const std::string& name) const { return rig->InBag(*entries.at(name)); }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  std::map<std::string, GameObject*> entries;
  GameObject* doorObject = nullptr;
  WestDoor* door = nullptr;
  GameObject* lockObject = nullptr;
  EnvItem* lock = nullptr;
  GameObject* handObject = nullptr;
  WestHand* hand = nullptr;
  GameObject* notice = nullptr;
};

TEST_F(DoorTest, LockedDoorTriesOnceASecond) {
  t.store.SetString("bag", "stick");
  Launch();
  TapDoor();
  EXPECT_EQ(lock->state, 1);
  TapDoor();
  EXPECT_EQ(t.SoundCount("locked"), 1);
  t.Wait(1.0);
  EXPECT_EQ(lock->state, 0);
  EXPECT_FALSE(door->lockClock);
  // The wrong entry selected is no key either.
  Select("stick");
  TapDoor();
  EXPECT_EQ(t.SoundCount("locked"), 2);
  EXPECT_EQ(door->state, 0);
  EXPECT_EQ(t.store.GetInt("west|wall|door|lock", -1), 0);
}

TEST_F(DoorTest, KeyOpensTheDoorAndTheHandComesOut) {
  t.store.SetString("bag", "longkey");
  Launch();
  Select("longkey");
  TapDoor();
  EXPECT_TRUE(t.Sounded("handopen"));
  EXPECT_EQ(lock->state, 2);
  EXPECT_TRUE(InBag("longkey"));
  t.Wait(1.0);
  EXPECT_FALSE(InBag("longkey"));
  EXPECT_EQ(lock->state, 3);
  EXPECT_EQ(t.store.GetInt("west|wall|door|lock", -1), 3);
  EXPECT_EQ(door->state, 1);
  EXPECT_EQ(t.store.GetInt("west|wall|door", -1), 1);
  EXPECT_EQ(hand->state, 1);
  EXPECT_EQ(t.store.GetInt("west|wall|hand", -1), 0);
  t.Wait(1.2);
  EXPECT_EQ(hand->state, 2);
  EXPECT_EQ(t.store.GetInt("west|wall|hand", -1), 2);
}

TEST_F(DoorTest, HandInterruptedWhileComingOutComesOutAtTheNextTap) {
  t.store.SetString("bag", "longkey");
  Launch();
  Select("longkey");
  TapDoor();
  t.Wait(1.3);
  ASSERT_EQ(hand->state, 1);
  Relaunch();
  EXPECT_EQ(door->state, 1);
  EXPECT_EQ(hand->state, 0);
  TapDoor();
  EXPECT_EQ(hand->state, 1);
  t.Wait(1.2);
  EXPECT_EQ(hand->state, 2);
}

TEST_F(DoorTest, TradesInTheBadgeOrderGrantBadgeOne) {
  t.store.SetString("bag", "longkey,bluegem,yellowgem,purplegem");
  Launch();
  OpenDoor();
  Select("bluegem");
  TapDoor();
  EXPECT_TRUE(t.Sounded("hand"));
  EXPECT_EQ(hand->state, 4);
  // The gem stays in the bag until the taking frames are over.
  t.Wait(0.5);
  EXPECT_TRUE(InBag("bluegem"));
  EXPECT_EQ(t.store.GetInt("west|wall|hand", -1), 2);
  t.Wait(0.6);
  EXPECT_FALSE(InBag("bluegem"));
  EXPECT_EQ(hand->state, 5);
  EXPECT_EQ(t.store.GetInt("west|wall|hand", -1), 5);
  EXPECT_EQ(t.store.GetString("handExchage"), "bluegem");
  EXPECT_FALSE(InBag("snacktongue"));
  // Held out until the next tap, served even during the settle.
  TapDoor();
  EXPECT_TRUE(InBag("snacktongue"));
  EXPECT_EQ(hand->state, 2);
  t.Wait(1.0);

  Trade("yellowgem");
  EXPECT_EQ(hand->state, 7);
  TapDoor();
  EXPECT_TRUE(InBag("rabbiteye"));
  EXPECT_EQ(t.store.GetInt("badge1", 0), 0);
  Trade("purplegem");
  EXPECT_EQ(t.store.GetString("handExchage"), "bluegemyellowgempurplegem");
  EXPECT_EQ(t.store.GetInt("badge1", 0), 1);
  EXPECT_TRUE(t.Sounded("badge"));
  EXPECT_TRUE(notice->image->clickable);
  // The notice lies over the room until it is closed.
  TapDoor();
  EXPECT_FALSE(InBag("octopus"));
  TapDoor();
  EXPECT_TRUE(InBag("octopus"));
  EXPECT_EQ(hand->state, 2);
}

// Any order but blue, yellow, purple earns nothing; the record outlives a restart.
TEST_F(DoorTest, OtherOrdersGrantNothing) {
  const std::vector<std::vector<std::string>> orders = {
      {"yellowgem", "bluegem", "purplegem"},
      {"bluegem", "purplegem", "yellowgem"},
      {"purplegem", "yellowgem", "bluegem"},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0] + order[1] + order[2]);
    t.store.DeleteAll();
    t.store.SetString("bag", "longkey,bluegem,yellowgem,purplegem");
    Relaunch();
    OpenDoor();
    std::string record;
    for (const auto& gem : order) {
      Trade(gem);
      TapDoor();
      t.Wait(1.0);
      record += gem;
      // Between trades the game may stop: the record is in the store.
      Relaunch();
      EXPECT_EQ(t.store.GetString("handExchage"), record);
    }
    EXPECT_EQ(t.store.GetInt("badge1", 0), 0);
    EXPECT_FALSE(t.Sounded("badge"));
  }
}

TEST_F(DoorTest, BadgeOrderAcrossARestart) {
  t.store.SetString("bag", "longkey,bluegem,yellowgem,purplegem");
  Launch();
  OpenDoor();
  Trade("bluegem");
  // Stopped while the tongue is held out: it is still held out after the restart.
  Relaunch();
  EXPECT_EQ(hand->state, 5);
  TapDoor();
  EXPECT_TRUE(InBag("snacktongue"));
  t.Wait(1.0);
  Trade("yellowgem");
  TapDoor();
  t.Wait(1.0);
  Trade("purplegem");
  EXPECT_EQ(t.store.GetInt("badge1", 0), 1);
}

TEST_F(DoorTest, TradeStoppedBeforeTheTakingFramesEndKeepsTheGem) {
  t.store.SetString("bag", "longkey,purplegem");
  Launch();
  OpenDoor();
  Select("purplegem");
  TapDoor();
  ASSERT_EQ(hand->state, 8);
  Relaunch();
  EXPECT_EQ(hand->state, 2);
  EXPECT_TRUE(InBag("purplegem"));
  EXPECT_EQ(t.store.GetString("handExchage", "<none>"), "<none>");
}

TEST_F(DoorTest, HandRefusesAnythingButAGem) {
  t.store.SetString("bag", "longkey,stick,bluegem");
  Launch();
  OpenDoor();
  for (const char* selected : {"", "stick"}) {
    SCOPED_TRACE(selected);
    if (*selected != '\0') {
      Select(selected);
    }
    const int refusals = t.SoundCount("handwrong");
    TapDoor();
    EXPECT_EQ(t.SoundCount("handwrong"), refusals + 1);
    EXPECT_EQ(hand->state, 2);
    EXPECT_EQ(t.store.GetInt("west|wall|hand", -1), 2);
    EXPECT_TRUE(hand->exchangeClock);
    // The settling hand ignores a gem offered now.
    Select("bluegem");
    TapDoor();
    EXPECT_EQ(hand->state, 2);
    EXPECT_FALSE(t.Sounded("hand"));
    t.Wait(1.0);
    EXPECT_FALSE(hand->exchangeClock);
    t.Wait(0.7);
    EXPECT_EQ(handObject->image->picture, test::LastPicture(*handObject, 2));
    // Leave nothing selected for the next round.
    rig->Select(*entries.at("bluegem"));
    entries.at("bluegem")->Get<BagItem>()->ActiveUI(false);
  }
  EXPECT_TRUE(InBag("stick"));
  EXPECT_TRUE(InBag("bluegem"));
}

}  // namespace
}  // namespace er
