#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/cabinet.hpp"
#include "tests/support/room_rig.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using test::Near;

// The cabinet with its close-up, three fronts and what lies behind them.
class EastCabinetTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("east");
    cabinetObject = &rig->View("east", "wall/cabinet");
    cabinet = cabinetObject->Get<EastCabinet>();
    ASSERT_NE(cabinet, nullptr);
    // A taken object moves out of the wall: the cabinet's own references find it.
    for (const ObjRef* front : {&cabinet->cabinet1, &cabinet->cabinet2, &cabinet->cabinet3}) {
      ASSERT_TRUE(*front);
      fronts.push_back(front->get());
    }
    for (const ObjRef* item : {&cabinet->paper2, &cabinet->key1, &cabinet->seed}) {
      items.push_back(*item ? (*item)->Get<EastCabinetItem>() : nullptr);
      ASSERT_NE(items.back(), nullptr);
    }
    nouse = &rig->At("Canvas/room/nouse");
  }

  void ZoomIn() {
    t.Tap(*cabinetObject);
    t.Frames(2);
  }
  void TapFront(std::size_t i) {
    t.Tap(*fronts[i]);
    t.Wait(0.4);
  }
  [[nodiscard]] std::vector<int> ItemStates() const { return {items[0]->state, items[1]->state, items[2]->state}; }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* nouse = nullptr;
  GameObject* cabinetObject = nullptr;
  EastCabinet* cabinet = nullptr;
  std::vector<GameObject*> fronts;
  std::vector<EastCabinetItem*> items;
};

TEST_F(EastCabinetTest, TheFrontsTakeTapsOnlyInTheCloseUp) {
  t.Tap(*fronts[0]);  // on the wall, the tap zooms in instead
  t.Wait(0.4);
  EXPECT_EQ(cabinet->state, 0);
  EXPECT_EQ(cabinet->ViewState, 1);
  EXPECT_TRUE(fronts[0]->image->clickable);
  rig->dir->OnDown();
  t.Wait(0.7);
  EXPECT_EQ(cabinet->ViewState, 0);
  for (GameObject* front : fronts) {
    EXPECT_FALSE(front->image->clickable);
  }
  EXPECT_TRUE(cabinetObject->image->clickable);
}

TEST_F(EastCabinetTest, OneCompartmentOpensAtATime) {
  ZoomIn();
  struct Step {
    std::size_t front;
    int cabinetState;
    std::vector<int> items;
    int drawerSounds;
  };
  const Step steps[] = {
      {0, 1, {1, 0, 0}, 1},  // the first opens
      {1, 2, {0, 1, 0}, 2},  // the second opens and shuts the first
      {1, 0, {0, 0, 0}, 2},  // its own front shuts it, silently
      {2, 3, {0, 0, 1}, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.front);
    TapFront(s.front);
    EXPECT_EQ(cabinet->state, s.cabinetState);
    EXPECT_EQ(ItemStates(), s.items);
    EXPECT_EQ(t.SoundCount("drawer"), s.drawerSounds);
    for (std::size_t i = 0; i < 3; ++i) {
      const bool open = s.cabinetState == static_cast<int>(i) + 1;
      EXPECT_TRUE(Near(fronts[i]->localScale, open ? Vec3{1, 2, 1} : Vec3{1, 1, 1}));
      EXPECT_EQ(items[i]->gameObject().image->clickable, open);
    }
  }
  EXPECT_EQ(cabinetObject->image->picture, "east/cabinet_open3.svg");
}

TEST_F(EastCabinetTest, AnObjectInAShutCompartmentCannotBeTaken) {
  ZoomIn();
  TapFront(0);  // the paper's compartment is open, the key's is shut
  // A tap at the key's place finds the key's front (the key lies behind it),
  // not the key; nor does the key take its click when asked directly.
  EXPECT_FALSE(items[1]->gameObject().image->clickable);
  items[1]->OnClick();
  t.Wait(0.5);
  EXPECT_EQ(items[1]->state, 0);
  EXPECT_FALSE(rig->InBag(*items[1]->item));
}

TEST_F(EastCabinetTest, ATakenObjectNeverComesBackAlsoAfterARestart) {
  ZoomIn();
  TapFront(1);
  t.Tap(items[1]->gameObject());
  t.Wait(0.5);
  EXPECT_EQ(rig->Saved(), "key1");
  EXPECT_EQ(t.store.GetInt("east|wall|cabinetItems|key1", -1), 2);
  TapFront(1);
  TapFront(1);
  EXPECT_EQ(items[1]->state, 2);
  EXPECT_EQ(items[1]->gameObject().Parent(), nouse);

  t.Restart();
  fronts.clear();
  items.clear();
  Launch();
  EXPECT_EQ(cabinet->state, 0);
  ZoomIn();
  TapFront(1);
  EXPECT_EQ(items[1]->state, 2);
  EXPECT_EQ(items[1]->gameObject().Parent(), nouse);
  EXPECT_EQ(rig->Saved(), "key1");
  EXPECT_EQ(ItemStates(), (std::vector<int>{0, 2, 0}));
}

TEST_F(EastCabinetTest, TheCabinetGlowsOnlyWhileSomethingIsLeftInIt) {
  GameObject* hint = cabinetObject->Child("hint");
  ASSERT_NE(hint, nullptr);
  auto glowing = [hint] { return hint->ActiveInHierarchy() && hint->image->color.a > 0.0F; };
  EXPECT_TRUE(glowing());
  ZoomIn();
  for (std::size_t i = 0; i < 3; ++i) {
    TapFront(i);
    t.Tap(items[i]->gameObject());
    t.Wait(0.5);
    TapFront(i);
    rig->dir->OnDown();
    t.Wait(0.7);
    EXPECT_EQ(glowing(), i < 2) << "after taking " << i + 1;
    ZoomIn();
  }
  rig->dir->OnDown();
  t.Wait(0.7);
  t.Restart();
  fronts.clear();
  items.clear();
  Launch();
  EXPECT_FALSE(cabinetObject->Child("hint")->image->color.a > 0.0F);
}

}  // namespace
}  // namespace er
