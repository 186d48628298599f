#include "game/west/west_box.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped west wall's code box with its close-up and three dials, the
// north jigsaw board whose state says whether the picture is whole, the
// skull with its gem and potion pictures, the feather and the paper.
class WestBoxTest : public ::testing::Test {
 protected:
  void Launch() {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("west");
    for (const char* name : {"bluegem", "purplegem", "potion1", "potion2", "paper4"}) {
      entries[name] = &rig->Entry(name);
    }
    boxObject = &rig->View("west", "wall/westbox/box");
    box = boxObject->Get<WestBox>();
    ASSERT_TRUE(box != nullptr && box->northJigSaw);
    boardObject = box->northJigSaw.get();
    board = boardObject->Get<EnvItem>();
    ASSERT_NE(board, nullptr);
    dials.clear();
    for (const ObjRef* dial : {&box->password1, &box->password2, &box->password3}) {
      ASSERT_TRUE(*dial);
      dials.push_back(dial->get()->Get<PassWordControl>());
      ASSERT_NE(dials.back(), nullptr);
    }
    boxView = &rig->View("west", "wall/westbox/boxview");
    skullObject = &rig->View("west", "wall/skull");
    skull = skullObject->Get<WestSkull>();
    gemObject = &rig->View("west", "wall/skull/gem");
    potionObject = &rig->View("west", "wall/skull/potion");
    featherObject = &rig->View("west", "wall/feather");
    feather = featherObject->Get<WestFeather>();
    paperObject = &rig->Takeable("west", "wall/paper4");
    paper = paperObject->Get<WestPaper4>();
    ASSERT_TRUE(skull != nullptr && feather != nullptr && paper != nullptr);
    nouse = &rig->At("Canvas/room/nouse");
  }
  // The dials and the box take taps in the box's close-up.
  void ZoomIn() {
    t.Tap(*boxView);
    t.Wait(0.5);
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
  [[nodiscard]] bool InBag(const std::string& name) const { return rig->InBag(*entries.at(name)); }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* boxView = nullptr;
  GameObject* nouse = nullptr;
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
  ZoomIn();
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
  EXPECT_EQ(Saved("westbox|box"), 1);
  EXPECT_TRUE(boxObject->image->clickable);
}

TEST_F(WestBoxTest, DialRolledAwayDuringTheWaitKeepsItShut) {
  t.store.SetInt("north|wall|jigsaw", 1);
  Launch();
  ZoomIn();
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
  ZoomIn();
  SetCode(2, 5, 1);
  t.Wait(2.1);
  ASSERT_EQ(box->state, 1);
  // Dials still roll and sound; the box does not change. (Asked directly: the
  // open box lies over the dials and takes a tap there itself.)
  dials[1]->OnClick();
  t.Wait(0.5);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 1);

  Relaunch();
  EXPECT_EQ(box->state, 1);
  ZoomIn();
  EXPECT_TRUE(boxObject->image->clickable);
  t.Tap(*boxObject);
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(Saved("westbox|box"), 2);
  EXPECT_TRUE(InBag("bluegem"));
  t.Tap(*boxObject);
  EXPECT_EQ(rig->Saved(), "bluegem");
  Relaunch();
  EXPECT_EQ(box->state, 2);
  ZoomIn();
  t.Tap(*boxObject);
  EXPECT_EQ(rig->Saved(), "bluegem");
}

TEST_F(WestBoxTest, SkullTakesOnlyTheSecondPotion) {
  t.store.SetString("bag", "potion1,potion2");
  Launch();
  // Nothing selected, then the wrong potion: only the tap sound.
  for (const char* selected : {"", "potion1"}) {
    SCOPED_TRACE(selected);
    if (*selected != '\0') {
      rig->Select(*entries.at(selected));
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
  rig->Select(*entries.at("potion2"));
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
  EXPECT_EQ(rig->Saved(), "purplegem");
}

// The potion leaves the bag when the pour starts; a stop before the pour's
// pictures end must still leave the gem to be had.
TEST_F(WestBoxTest, RestartDuringThePourStillLeadsToTheGem) {
  t.store.SetString("bag", "potion2");
  Launch();
  rig->Select(*entries.at("potion2"));
  t.Tap(*skullObject);
  t.Wait(0.5);
  ASSERT_EQ(skull->state, 1);
  EXPECT_EQ(rig->Saved(), "");
  EXPECT_EQ(Saved("skull"), 2);
  Relaunch();
  EXPECT_EQ(skull->state, 2);
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 1);
  EXPECT_EQ(potionObject->Get<EnvItem>()->state, 2);
  t.Wait(0.5);
  EXPECT_EQ(gemObject->image->picture, test::LastPicture(*gemObject, 1));
  t.Tap(*skullObject);
  EXPECT_TRUE(InBag("purplegem"));
  EXPECT_EQ(Saved("skull"), 3);
  Relaunch();
  EXPECT_EQ(gemObject->Get<EnvItem>()->state, 2);
  EXPECT_EQ(rig->Saved(), "purplegem");
}

TEST_F(WestBoxTest, FeatherFlipsAndForgets) {
  Launch();
  for (int expected : {1, 0, 1}) {
    t.Tap(*featherObject);
    EXPECT_EQ(feather->state, expected);
  }
  t.Wait(0.5);
  EXPECT_EQ(featherObject->image->picture, test::LastPicture(*featherObject, 1));
  Relaunch();
  EXPECT_EQ(feather->state, 0);
}

TEST_F(WestBoxTest, PaperGoesIntoTheBagOnce) {
  Launch();
  // Both taps before the paper has left the wall.
  paper->OnClick();
  paper->OnClick();
  EXPECT_EQ(rig->Saved(), "paper4");
  EXPECT_EQ(Saved("paper4"), 1);
  t.Wait(0.5);
  EXPECT_EQ(paperObject->Parent(), nouse);
  Relaunch();
  EXPECT_EQ(paperObject->Parent(), nouse);
}

}  // namespace
}  // namespace er
