/*
 * Plays the candle through a scene rig and compares its state number with the saved value, the
 * picture, the bag and the sounds. The first tap opens the close-up; there the selected match
 * takes the state from 0 to 1, and further taps take it to 2 and yield the paper. The store
 * outlives a restart, while the pointers into the scene must be fetched again by Launch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/east/candle.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The candle on the east wall with its close-up, the match and the paper.
class EastCandleTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    // Only a store without a bag gets the match, so a launch after a restart keeps the bag the
    // earlier one left.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "match");
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("east");
    matchEntry = &rig->Entry("match");
    paperEntry = &rig->Entry("paper3");
    candleObject = &rig->View("east", "wall/candle");
    candle = candleObject->Get<EastCandle>();
    ASSERT_NE(candle, nullptr);
  }

  // The lit candle flickers between its lit pictures.
  [[nodiscard]] bool ShowsLit() const { return candleObject->image->picture.starts_with("east/candle_lit"); }

  void TapCandle() {
    t.Tap(*candleObject);
    t.Wait(0.5);
  }
  void ZoomOut() {
    rig->dir->OnDown();
    t.Wait(0.7);
  }
  // Both parts count: a different loop that is playing must not pass for the candle's.
  [[nodiscard]] bool LoopPlaying() const { return t.audio.Mix().playing && t.audio.Mix().name == "candle"; }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* matchEntry = nullptr;
  GameObject* paperEntry = nullptr;
  GameObject* candleObject = nullptr;
  EastCandle* candle = nullptr;
};

TEST_F(EastCandleTest, OutsideItsCloseUpATapOnlyZoomsInEvenWithTheMatchSelected) {
  rig->Select(*matchEntry);
  TapCandle();
  EXPECT_EQ(candle->ViewState, 1);
  EXPECT_EQ(candle->state, 0);
  EXPECT_TRUE(rig->InBag(*matchEntry));
  EXPECT_FALSE(t.Sounded("match"));
}

TEST_F(EastCandleTest, TheMatchLightsItAndTheLitCandleGivesThePaperOnce) {
  TapCandle();
  TapCandle();  // in the close-up, nothing selected: stays unlit
  EXPECT_EQ(candle->state, 0);
  rig->Select(*matchEntry);
  TapCandle();
  EXPECT_EQ(candle->state, 1);
  EXPECT_EQ(t.store.GetInt("east|wall|candle", -1), 1);
  EXPECT_FALSE(rig->InBag(*matchEntry));
  EXPECT_EQ(t.SoundCount("match"), 1);
  EXPECT_TRUE(ShowsLit()) << candleObject->image->picture;
  EXPECT_FALSE(LoopPlaying());  // not until the next arrival
  TapCandle();
  // One tap more than the paper needs: the bag must still hold a single paper3 and the state must
  // stay at 2.
  TapCandle();
  EXPECT_EQ(candle->state, 2);
  EXPECT_EQ(t.store.GetInt("east|wall|candle", -1), 2);
  EXPECT_EQ(rig->Saved(), "paper3");
}

TEST_F(EastCandleTest, TheLoopSoundsOnlyWhileTheWallOfTheLitCandleIsShown) {
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_FALSE(LoopPlaying());  // unlit
  TapCandle();
  rig->Select(*matchEntry);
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
  rig->Audio().PlayMixMusic("fire");
  rig->GoTo("north");
  EXPECT_TRUE(t.audio.Mix().playing);
  EXPECT_EQ(t.audio.Mix().name, "fire");
}

TEST_F(EastCandleTest, ALitCandleFromTheSaveSoundsAtTheFirstArrival) {
  // SetUp has already launched once and saved the unlit state, so this overwrites that entry
  // before the second launch reads it.
  t.store.SetInt("east|wall|candle", 1);
  t.Restart();
  Launch();
  EXPECT_TRUE(LoopPlaying());
  EXPECT_TRUE(ShowsLit()) << candleObject->image->picture;
}

}  // namespace
}  // namespace er
