#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/cabinet.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;
using test::Near;

// The cabinet with its close-up, three fronts and what lies behind them.
class EastCabinetTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    GameObject& wall = rig->views["east"]->AddChild("wall");
    wall.size = {1660, 1080};
    cabinetObject = &AddPicture(wall, "cabinet", {-400, -100, 0}, {420, 520}, true);
    cabinet = &t.Add<EastCabinet>(*cabinetObject);
    auto& frames = t.Add<EnvItemImage>(*cabinetObject);
    frames.ImageList = {{"shut.svg"}, {"open1.svg"}, {"open2.svg"}, {"open3.svg"}};
    frames.ImageIndexList = {0, 1, 2, 3};
    auto& zoom = t.Add<ViewScale>(*cabinetObject);
    zoom.control = &rig->dir->gameObject();
    zoom.container = &wall;
    zoom.scale = 1.8F;
    zoom.position = {700, 200};
    zoom.triggerDisableList = {ObjRef(cabinetObject)};
    BindClick(*cabinetObject, *cabinetObject, "EastCabinet", "OnClick");
    const char* entries[] = {"paper2", "key1", "seed"};
    for (int i = 0; i < 3; ++i) {
      const float x = -120.0F + 120.0F * static_cast<float>(i);
      GameObject& front = AddPicture(*cabinetObject, "front" + std::to_string(i + 1), {x, 0, 0}, {110, 60});
      BindClick(front, *cabinetObject, "EastCabinet", "OnCabinet" + std::to_string(i + 1) + "Click");
      fronts.push_back(&front);
      GameObject& o = AddPicture(wall, entries[i], {-400.0F + x, -55, 0}, {60, 40});  // above its front's middle
      auto& itemFrames = t.Add<EnvItemImage>(o);
      itemFrames.ImageList = {{"none.svg"}, {std::string(entries[i]) + ".svg"}};
      itemFrames.ImageIndexList = {0, 1};
      EastCabinetItem& item = t.Add<EastCabinetItem>(o);
      item.item = &bags->Entry(entries[i]);
      item.bag = bags->bagObject;
      BindClick(o, o, "EastCabinetItem", "OnClick");
      items.push_back(&item);
    }
    cabinet->cabinet1 = fronts[0];
    cabinet->cabinet2 = fronts[1];
    cabinet->cabinet3 = fronts[2];
    cabinet->paper2 = &items[0]->gameObject();
    cabinet->key1 = &items[1]->gameObject();
    cabinet->seed = &items[2]->gameObject();
    rig->Wake();
    rig->Enter();
    rig->GoTo("east");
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
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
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
  EXPECT_EQ(cabinetObject->image->picture, "open3.svg");
}

TEST_F(EastCabinetTest, AnObjectInAShutCompartmentCannotBeTaken) {
  ZoomIn();
  TapFront(0);  // the paper's compartment is open, the key's is shut
  t.Tap(items[1]->gameObject());
  items[1]->OnClick();  // even asked directly
  t.Wait(0.5);
  EXPECT_EQ(items[1]->state, 0);
  EXPECT_FALSE(bags->InBag(*items[1]->item));
}

TEST_F(EastCabinetTest, ATakenObjectNeverComesBackAlsoAfterARestart) {
  ZoomIn();
  TapFront(1);
  t.Tap(items[1]->gameObject());
  t.Wait(0.5);
  EXPECT_EQ(bags->Saved(), "key1");
  EXPECT_EQ(t.store.GetInt("east|wall|key1", -1), 2);
  TapFront(1);
  TapFront(1);
  EXPECT_EQ(items[1]->state, 2);
  EXPECT_EQ(items[1]->gameObject().Parent(), rig->nouse);

  t.Restart();
  fronts.clear();
  items.clear();
  Launch();
  EXPECT_EQ(cabinet->state, 0);
  ZoomIn();
  TapFront(1);
  EXPECT_EQ(items[1]->state, 2);
  EXPECT_EQ(items[1]->gameObject().Parent(), rig->nouse);
  EXPECT_EQ(bags->Saved(), "key1");
  EXPECT_EQ(ItemStates(), (std::vector<int>{0, 2, 0}));
}

}  // namespace
}  // namespace er
