#include "game/west/west_box.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/bag_rig.hpp"
#include "tests/support/west_rig.hpp"

namespace er {
namespace {

// The jigsaw board as the box sees it: whole (1) or not (0).
class Board final : public EnvItem {
  ER_BEHAVIOUR(Board)

 public:
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
};

using test::AddPicture;
using test::BagRig;
using test::BindClick;

constexpr float kDy = 24;

// The west wall's code box with its three dials, a stand-in for the north
// jigsaw board (any item whose state says whether the picture is whole),
// the skull with its gem and potion pictures, the feather and the paper.
class WestBoxTest : public ::testing::Test {
 protected:
  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    test::AddSounds(*rig->audio, {"password", "lockopen", "skull"});
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    for (const char* name : {"bluegem", "purplegem", "potion1", "potion2", "paper4"}) {
      entries[name] = &bags->Entry(name);
    }
    GameObject& northWall = rig->views["north"]->AddChild("wall");
    boardObject = &AddPicture(northWall, "jigsaw", {0, 0, 0}, {400, 300});
    board = &t.Add<Board>(*boardObject);

    GameObject& wall = rig->views["west"]->AddChild("wall");
    wall.size = {1660, 1080};
    GameObject& holder = wall.AddChild("codebox");
    holder.localPosition = {300, 300, 0};
    boxObject = &AddPicture(holder, "box", {0, 0, 0}, {300, 200});
    test::AddFrames(t, *boxObject, {1, 2, 1});
    box = &t.Add<WestBox>(*boxObject);
    BindClick(*boxObject, *boxObject, "WestBox", "OnClick");
    dials.clear();
    for (int k = 0; k < 3; ++k) {
      GameObject& d = holder.AddChild("dial" + std::to_string(k + 1));
      d.localPosition = {-90.0F + 90.0F * static_cast<float>(k), -150, 0};
      GameObject& window = AddPicture(d, "window", {0, 0, 0}, {76, 100}, true);
      GameObject& strip = AddPicture(d, "strip", {0, -72, 0}, {34, 168});
      auto& control = t.Add<PassWordControl>(window);
      control.password = &strip;
      control.box = boxObject;
      control.dy = kDy;
      BindClick(window, window, "PassWordControl", "OnClick");
      dials.push_back(&control);
    }
    box->password1 = &dials[0]->gameObject();
    box->password2 = &dials[1]->gameObject();
    box->password3 = &dials[2]->gameObject();
    box->password = "251";
    box->bag = bags->bagObject;
    box->bluegem = entries["bluegem"];
    box->northJigSaw = boardObject;

    skullObject = &AddPicture(wall, "skull", {-400, 300, 0}, {200, 200}, true);
    test::AddFrames(t, *skullObject, {1, 2, 1, 1});
    skull = &t.Add<WestSkull>(*skullObject);
    BindClick(*skullObject, *skullObject, "WestSkull", "OnClick");
    gemObject = &AddPicture(*skullObject, "gem", {0, 40, 0}, {60, 60});
    test::AddFrames(t, *gemObject, {1, 2, 1});
    t.Add<EnvItem>(*gemObject);
    potionObject = &AddPicture(*skullObject, "skullpotion", {0, 40, 0}, {120, 80});
    test::AddFrames(t, *potionObject, {1, 4, 1});
    t.Add<EnvItem>(*potionObject);
    skull->potion2 = entries["potion2"];
    skull->bag = bags->bagObject;
    skull->purplegem = entries["purplegem"];
    skull->gem = gemObject;
    skull->skullPotion = potionObject;

    featherObject = &AddPicture(wall, "feather", {-100, 300, 0}, {80, 200}, true);
    test::AddFrames(t, *featherObject, {1, 1});
    feather = &t.Add<WestFeather>(*featherObject);
    BindClick(*featherObject, *featherObject, "WestFeather", "OnClick");

    paperObject = &AddPicture(wall, "paper", {-300, -400, 0}, {100, 70}, true);
    paper = &t.Add<WestPaper4>(*paperObject);
    paper->bagItem = entries["paper4"];
    paper->bag = bags->bagObject;
    BindClick(*paperObject, *paperObject, "WestPaper4", "OnClick");

    rig->Wake();
    rig->Enter();
    rig->GoTo("west");
  }
  void Relaunch() {
    entries.clear();
    t.Restart();
    Launch();
  }

  void Roll(int k) {
    t.Tap(dials[static_cast<std::size_t>(k)]->gameObject());
    t.Wait(0.5);
  }
  void RollTo(int k, int digit) {
    while (dials[static_cast<std::size_t>(k)]->state != digit) {
      Roll(k);
    }
  }
  void SetCode(int a, int b, int c) {
    RollTo(0, a);
    RollTo(1, b);
    RollTo(2, c);
  }
  [[nodiscard]] int Saved(const std::string& key) const { return t.store.GetInt("west|wall|" + key, -1); }
  [[nodiscard]] bool InBag(const std::string& name) const { return bags->InBag(*entries.at(name)); }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  std::map<std::string, GameObject*> entries;
  GameObject* boardObject = nullptr;
  EnvItem* board = nullptr;
  GameObject* boxObject = nullptr;
  WestBox* box = nullptr;
  std::vector<PassWordControl*> dials;
  GameObject* skullObject = nullptr;
  WestSkull* skull = nullptr;
  GameObject* gemObject = nullptr;
  GameObject* potionObject = nullptr;
  GameObject* featherObject = nullptr;
  WestFeather* feather = nullptr;
  GameObject* paperObject = nullptr;
  WestPaper4* paper = nullptr;
};

TEST_F(WestBoxTest, RightCodeWaitsForTheJigsawAndTheNextRoll) {
  Launch();
  SetCode(2, 5, 1);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 0);
  // The board completed afterwards does not open the box by itself.
  board->SetState(1);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 0);
  EXPECT_FALSE(t.Sounded("lockopen"));
  // A full turn of the last dial ends on the code again: that roll counts.
  for (int k = 0; k < 6; ++k) {
    Roll(2);
  }
  ASSERT_EQ(dials[2]->state, 1);
  EXPECT_TRUE(box->checkClock);
  // The roll ended 0.1 s ago.
  t.Wait(1.8);
  EXPECT_EQ(box->state, 0);
  t.Wait(0.2);
  EXPECT_TRUE(t.Sounded("lockopen"));
  EXPECT_EQ(box->state, 1);
  EXPECT_EQ(Saved("codebox|box"), 1);
  EXPECT_TRUE(boxObject->image->clickable);
}

TEST_F(WestBoxTest, DialRolledAwayDuringTheWaitKeepsItShut) {
  t.store.SetInt("north|wall|jigsaw", 1);
  Launch();
  SetCode(2, 5, 1);
  t.Wait(1.0);
  Roll(0);
  t.Wait(3.0);
  EXPECT_FALSE(t.Sounded("lockopen"));
  EXPECT_EQ(box->state, 0);
}

TEST_F(WestBoxTest, OpenBoxGivesTheBlueGemOnce) {
  t.store.SetInt("north|wall|jigsaw", 1);
  Launch();
  SetCode(2, 5, 1);
  t.Wait(2.1);
  ASSERT_EQ(box->state, 1);
  // Dials still roll and sound; the box does not change.
  Roll(1);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 1);

  Relaunch();
  EXPECT_EQ(box->state, 1);
  EXPECT_TRUE(boxObject->image->clickable);
  t.Tap(*boxObject);
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(Saved("codebox|box"), 2);
  EXPECT_TRUE(InBag("bluegem"));
  t.Tap(*boxObject);
  EXPECT_EQ(bags->Saved(), "bluegem");
  Relaunch();
  EXPECT_EQ(box->state, 2);
  t.Tap(*boxObject);
  EXPECT_EQ(bags->Saved(), "bluegem");
}

TEST_F(WestBoxTest, SkullTakesOnlyTheSecondPotion) {
  t.store.SetString("bag", "potion1,potion2");
  Launch();
  // Nothing selected, then the wrong potion: only the tap sound.
  for (const char* selected : {"", "potion1"}) {
    SCOPED_TRACE(selected);
    if (*selected != '\0') {
      BagRig::Select(*entries.at(selected));
    }
    t.Tap(*skullObject);
    t.Wait(0.2);
    EXPECT_EQ(skull->state, 0);
    EXPECT_FALSE(t.Sounded("skull"));
    EXPECT_TRUE(InBag("potion1"));
    EXPECT_TRUE(InBag("potion2"));
  }
  EXPECT_TRUE(t.Sounded("tap_object"));
}

TEST_F(WestBoxTest, PourLeavesThePurpleGem) {
  t.store.SetString("bag", "potion2");
  Launch();
  BagRig::Select(*entries.at("potion2"));
  t.Tap(*skullObject);
  EXPECT_EQ(skull->state, 1);
  EXPECT_FALSE(InBag("potion2"));
  EXPECT_EQ(potionObject->Get<EnvItem>()->state, 1);
  // Tapping during the pour does nothing.
  t.Wait(1.0);
  t.Tap(*skullObject);
  EXPECT_EQ(skull->state, 1);
  EXPECT_FALSE(InBag("purplegem"));
  // Four pouring pictures half a second apart.
  t.Wait(1.2);
  EXPECT_EQ(skull->state, 2);
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 1);
  EXPECT_EQ(potionObject->Get<EnvItem>()->state, 2);
  t.Tap(*skullObject);
  EXPECT_EQ(skull->state, 3);
  EXPECT_EQ(Saved("skull"), 3);
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 2);
  EXPECT_TRUE(InBag("purplegem"));
  t.Tap(*skullObject);
  EXPECT_EQ(bags->Saved(), "purplegem");
}

// The potion leaves the bag when the pour starts; a stop before the pour's
// pictures end must still leave the gem to be had.
TEST_F(WestBoxTest, RestartDuringThePourStillLeadsToTheGem) {
  t.store.SetString("bag", "potion2");
  Launch();
  BagRig::Select(*entries.at("potion2"));
  t.Tap(*skullObject);
  t.Wait(0.5);
  ASSERT_EQ(skull->state, 1);
  EXPECT_EQ(bags->Saved(), "");
  EXPECT_EQ(Saved("skull"), 2);
  Relaunch();
  EXPECT_EQ(skull->state, 2);
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 1);
  EXPECT_EQ(potionObject->Get<EnvItem>()->state, 2);
  t.Wait(0.5);
  EXPECT_EQ(gemObject->image->picture, test::LastFrame(*gemObject, 1, 2));
  t.Tap(*skullObject);
  EXPECT_TRUE(InBag("purplegem"));
  EXPECT_EQ(Saved("skull"), 3);
  Relaunch();
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 2);
  EXPECT_EQ(bags->Saved(), "purplegem");
}

TEST_F(WestBoxTest, FeatherFlipsAndForgets) {
  Launch();
  for (int expected : {1, 0, 1}) {
    t.Tap(*featherObject);
    EXPECT_EQ(feather->state, expected);
  }
  t.Wait(0.5);
  EXPECT_EQ(featherObject->image->picture, test::LastFrame(*featherObject, 1, 1));
  Relaunch();
  EXPECT_EQ(feather->state, 0);
}

TEST_F(WestBoxTest, PaperGoesIntoTheBagOnce) {
  Launch();
  // Both taps before the paper has left the wall.
  paper->OnClick();
  paper->OnClick();
  EXPECT_EQ(bags->Saved(), "paper4");
  EXPECT_EQ(Saved("paper"), 1);
  t.Wait(0.5);
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
  Relaunch();
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
}

}  // namespace
}  // namespace er
