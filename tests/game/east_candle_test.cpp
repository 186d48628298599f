#include <gtest/gtest.h>

#include <memory>

#include "game/east/candle.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// The candle on the east wall with its close-up, the match and the paper.
class EastCandleTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    matchEntry = &bags->Entry("match");
    paperEntry = &bags->Entry("paper3");
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "match");
    }
    rig->audio->sfxSounds.push_back({"match", {"match.ogg"}});
    GameObject& wall = rig->views["east"]->AddChild("wall");
    wall.size = {1660, 1080};
    candleObject = &AddPicture(wall, "candle", {-100, -300, 0}, {80, 140}, true);
    candle = &t.Add<EastCandle>(*candleObject);
    auto& frames = t.Add<EnvItemImage>(*candleObject);
    frames.ImageList = {{"unlit.svg"}, {"lit.svg"}, {"lit_bare.svg"}};
    frames.ImageIndexList = {0, 1, 2};
    auto& zoom = t.Add<ViewScale>(*candleObject);
    zoom.control = &rig->dir->gameObject();
    zoom.container = &wall;
    zoom.scale = 3;
    zoom.position = {300, 900};
    candle->bag = bags->bagObject;
    candle->match = matchEntry;
    candle->paper3 = paperEntry;
    candle->container = rig->views["east"];
    BindClick(*candleObject, *candleObject, "EastCandle", "OnClick");
    rig->Wake();
    rig->Enter();
    rig->GoTo("east");
  }

  void TapCandle() {
    t.Tap(*candleObject);
    t.Wait(0.5);
  }
  void ZoomOut() {
    rig->dir->OnDown();
    t.Wait(0.7);
  }
  [[nodiscard]] bool LoopPlaying() const { return t.audio.Mix().playing && t.audio.Mix().name == "candle"; }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* matchEntry = nullptr;
  GameObject* paperEntry = nullptr;
  GameObject* candleObject = nullptr;
  EastCandle* candle = nullptr;
};

TEST_F(EastCandleTest, OutsideItsCloseUpATapOnlyZoomsInEvenWithTheMatchSelected) {
  BagRig::Select(*matchEntry);
  TapCandle();
  EXPECT_EQ(candle->ViewState, 1);
  EXPECT_EQ(candle->state, 0);
  EXPECT_TRUE(bags->InBag(*matchEntry));
  EXPECT_FALSE(t.Sounded("match"));
}

TEST_F(EastCandleTest, TheMatchLightsItAndTheLitCandleGivesThePaperOnce) {
  TapCandle();
  TapCandle();  // in the close-up, nothing selected: stays unlit
  EXPECT_EQ(candle->state, 0);
  BagRig::Select(*matchEntry);
  TapCandle();
  EXPECT_EQ(candle->state, 1);
  EXPECT_EQ(t.store.GetInt("east|wall|candle", -1), 1);
  EXPECT_FALSE(bags->InBag(*matchEntry));
  EXPECT_EQ(t.SoundCount("match"), 1);
  EXPECT_EQ(candleObject->image->picture, "lit.svg");
  EXPECT_FALSE(LoopPlaying());  // not until the next arrival
  TapCandle();
  TapCandle();
  EXPECT_EQ(candle->state, 2);
  EXPECT_EQ(t.store.GetInt("east|wall|candle", -1), 2);
  EXPECT_EQ(bags->Saved(), "paper3");
}

TEST_F(EastCandleTest, TheLoopSoundsOnlyWhileTheWallOfTheLitCandleIsShown) {
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_FALSE(LoopPlaying());  // unlit
  TapCandle();
  BagRig::Select(*matchEntry);
  TapCandle();
  ZoomOut();
  rig->GoTo("north");
  EXPECT_FALSE(LoopPlaying());
  rig->GoTo("east");
  EXPECT_TRUE(LoopPlaying());
  EXPECT_TRUE(t.audio.Mix().loop);
  rig->GoTo("north");
  EXPECT_FALSE(t.audio.Mix().playing);

  // Another wall's loop is left alone when the east wall is left.
  rig->GoTo("east");
  rig->audio->PlayMixMusic("fire");
  rig->GoTo("north");
  EXPECT_TRUE(t.audio.Mix().playing);
  EXPECT_EQ(t.audio.Mix().name, "fire");
}

TEST_F(EastCandleTest, ALitCandleFromTheSaveSoundsAtTheFirstArrival) {
  t.store.SetInt("east|wall|candle", 1);
  t.Restart();
  Launch();
  EXPECT_TRUE(LoopPlaying());
  EXPECT_EQ(candleObject->image->picture, "lit.svg");
}

}  // namespace
}  // namespace er
