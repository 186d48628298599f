/*
 * Loads the main scene with chosen stored values, taps the gear and the switches, and checks that
 * three things agree: the stored number, the channel volumes and the picture of each switch. The
 * store outlives a restart of the test world, which is how a test sets values before a launch and
 * finds them again after the next one.
 */
#include "game/shell/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/shell/ending.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// The settings panel of the real scene, on a returning launch (no intro).
class SettingsTest : public ::testing::Test {
 protected:
  // Restarts before loading, so the scene reads whatever the test has put in the store. The ASSERT
  // leaves only this helper, not the test that called it.
  void Launch() {
    t.store.SetInt("startvideo", 1);
    t.Restart();
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    t.Frames(2);
  }
  GameObject& At(const std::string& path) {
    GameObject* o = t->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  GameObject& Music() { return At("Canvas/settingpanel/music"); }
  GameObject& Sound() { return At("Canvas/settingpanel/sound"); }
  void Open() {
    t.Tap(At("Canvas/settings"));
    t.Wait(0.3);
  }
  float Volume(AudioChannel channel) const { return t.audio.Volume(channel); }

  test::TestWorld t;
};

TEST_F(SettingsTest, StoredSettingsReachTheChannelsAtLaunchWithThePanelClosed) {
  struct Case {
    const char* what;
    // An empty optional leaves the key out of the store, which is not the same as 0: a missing key
    // counts as on.
    std::optional<int> music, sound;
    bool musicOn, soundOn;
  };
  const Case cases[] = {
      {"empty store: both on", {}, {}, true, true},
      {"music 0: music and the ambient layer silent, effects heard", 0, {}, false, true},
      {"sound 2 counts as off", {}, 2, true, false},
      {"both off", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also removes startvideo, which Launch sets again.
    t.store.DeleteAll();
    if (c.music) {
      t.store.SetInt("music", *c.music);
    }
    if (c.sound) {
      t.store.SetInt("sound", *c.sound);
    }
    Launch();
    EXPECT_FALSE(At("Canvas/settingpanel").ActiveSelf());
    EXPECT_EQ(Volume(AudioChannel::Music), c.musicOn ? 1.0F : 0.0F);
    // The ambient layer follows the music switch, not the sound switch.
    EXPECT_EQ(Volume(AudioChannel::Mix), c.musicOn ? 1.0F : 0.0F);
    EXPECT_EQ(Volume(AudioChannel::Sfx), c.soundOn ? 1.0F : 0.0F);
    EXPECT_EQ(Music().image->picture, c.musicOn ? "settings/switch_on.svg" : "settings/switch_off.svg");
    EXPECT_EQ(Sound().image->picture, c.soundOn ? "settings/switch_on.svg" : "settings/switch_off.svg");
  }
}

TEST_F(SettingsTest, EachTapFlipsAppliesAndStoresTheSwitch) {
  t.store.SetInt("sound", 2);
  Launch();
  Open();
  ASSERT_TRUE(At("Canvas/settingpanel").ActiveInHierarchy());
  t.Tap(Sound());
  // Off was stored as 2, and the tap turns it into 1: the switch flips between on and off rather
  // than counting.
  EXPECT_EQ(t.store.GetInt("sound"), 1);
  EXPECT_EQ(Volume(AudioChannel::Sfx), 1.0F);
  t.Tap(Music());
  // Nothing was stored for music, so it was on and the first tap writes 0.
  EXPECT_EQ(t.store.GetInt("music"), 0);
  EXPECT_EQ(Volume(AudioChannel::Music), 0.0F);
  EXPECT_EQ(Volume(AudioChannel::Mix), 0.0F);
  EXPECT_EQ(Volume(AudioChannel::Sfx), 1.0F);
  t.Tap(Music());
  EXPECT_EQ(t.store.GetInt("music"), 1);
  EXPECT_EQ(Volume(AudioChannel::Music), 1.0F);

  // A silenced channel keeps playing: turning it back on is heard at once.
  t.Tap(Music());
  EXPECT_TRUE(t.audio.Music().playing);

  t.Tap(At("Canvas/settingpanel/close"));
  EXPECT_FALSE(At("Canvas/settingpanel").ActiveSelf());
  t.Restart();
  ASSERT_TRUE(t.Load("mainScene"));
  t.Frames(2);
  EXPECT_EQ(Volume(AudioChannel::Music), 0.0F);
  EXPECT_EQ(Music().image->picture, "settings/switch_off.svg");
}

TEST_F(SettingsTest, PressedButtonsDimAndComeBackWithinAFifthOfASecond) {
  Launch();
  GameObject& gear = At("Canvas/settings");
  // Pressed and released in separate steps, since the dimming is to be seen while the button is
  // held.
  t->PointerDown(gear.WorldRect().Centre());
  t.Wait(0.25);
  EXPECT_NEAR(gear.image->color.a, 0.6F, 1e-3);
  t->PointerUp(gear.WorldRect().Centre());
  t.Wait(0.2);
  t.Frames(1);
  EXPECT_NEAR(gear.image->color.a, 1.0F, 1e-3);
}

TEST_F(SettingsTest, TheWebButtonOpensTheScenesAddress) {
  Launch();
  Open();
  t.Tap(At("Canvas/settingpanel/web"));
  ASSERT_EQ(t.browser.Urls().size(), 1U);
  EXPECT_EQ(t.browser.Urls()[0].rfind("https://", 0), 0U);
}

TEST_F(SettingsTest, PlayingAgainKeepsBothSettings) {
  t.store.SetInt("music", 0);
  t.store.SetInt("sound", 0);
  t.store.SetInt("end", 1);
  Launch();
  At("Canvas/end").Get<OrvaneEnd>()->PlayAgain();
  t.Frames(3);
  // The default of -1 tells a key that was deleted from one that still holds 0.
  EXPECT_EQ(t.store.GetInt("music", -1), 0);
  EXPECT_EQ(t.store.GetInt("sound", -1), 0);
  EXPECT_EQ(Music().image->picture, "settings/switch_off.svg");
  EXPECT_EQ(Volume(AudioChannel::Sfx), 0.0F);
}

}  // namespace
}  // namespace er
