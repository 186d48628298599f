/*
 * Runs the game's main scene on a finished game and follows the ending from its first frame to the
 * badge summary and on to playing again. The fixture stores the "end" flag before loading, since
 * that flag is what leads to the ending, and measures times from the moment frame 1 comes on.
 * Frames are judged by whether they are switched on, the summary by its message and icons. The
 * play-again tests compare the store before and after, and then run a few frames so that the scene
 * can come back.
 */
#include "game/shell/ending.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/room/audio_manager.hpp"
#include "game/room/image_animation.hpp"
#include "game/shell/badges.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::Near;

// Expected whenever a badge is missing, even if none has been earned.
const char* const kT1 =
    "Here are the badges that you have collected in the game.\nTry playing again to collect them all!";
const char* const kT2 = "You've collected all the badges in the game\nyou're a true master of this adventure!";

// The game's own scene, launched on a finished game: the ending screen comes
// up at once, without the room being entered.
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With this flag set the launch skips the intro, which would otherwise play before the ending.
    t.store.SetInt("startvideo", 1);
    t.store.SetInt("music", 1);
    t.store.SetInt("sound", 1);
    t.store.SetInt("end", 1);
  }

  // Loads "mainScene" and runs until frame 1 is switched on; t0 is that moment.
  void Launch() {
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    // Gives the scene at most five frames to switch frame 1 on. Taking t0 only then keeps those
    // frames out of the timeline checks.
    for (int k = 0; k < 5 && !Object("Canvas/end/frame1").ActiveSelf(); ++k) {
      t.Frames(1);
    }
    ASSERT_TRUE(Object("Canvas/end/frame1").ActiveSelf());
    t0 = t->Time();
  }

  GameObject& Object(const std::string& path) {
    GameObject* o = t->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    // A stand-in, so that a wrong path fails the test rather than crashing it.
    return o != nullptr ? *o : t->CreateRoot("missing " + path);
  }
  [[nodiscard]] bool On(const std::string& frame) { return Object("Canvas/end/" + frame).ActiveSelf(); }
  // Runs whole frames until the given time after t0, so it may end a little late but not early.
  // The tiny margin stops rounding from costing an extra frame. A time already past returns at
  // once, so calls must go forward.
  void Until(double since) {
    while (t->Time() + 1e-9 < t0 + since) {
      t.Frames(1);
    }
  }
  OrvaneEndFrame4& Frame4() { return *Object("Canvas/end/frame4").Get<OrvaneEndFrame4>(); }
  const std::string& Message() {
    GameObject& label = Object("Canvas/end/frame5/message");
    // Static because a reference to it is returned. Its text tells a label without text from one
    // whose message is still empty.
    static const std::string none = "<no text>";
    return label.text ? label.text->value : none;
  }
  // From launch to the badge summary with its message set.
  void RunToFrameFive() {
    // Needs Launch first, for t0. Frame 4 is up by 5.25 s and takes taps three seconds later, so
    // 8.3 is just past that; the message follows 0.4 to 0.6 s after the tap.
    Until(8.3);
    t.Tap(Object("Canvas/end/frame4"));
    t.Wait(0.6);
    ASSERT_TRUE(On("frame5"));
  }

  test::TestWorld t;
  double t0 = 0;
};

TEST_F(EndingTest, ALaunchWithEndSetGoesStraightToTheEndingFromFrameOne) {
  Launch();
  EXPECT_TRUE(Object("Canvas/end").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/start").ActiveSelf());
  EXPECT_FALSE(Object("Canvas/intro").ActiveSelf());
  // The north view is still at its hidden place, which shows that the room was not entered.
  EXPECT_TRUE(Near(Object("Canvas/room/content/north").localPosition, test::kHiddenAt));
  EXPECT_EQ(t.audio.Music().name, "end");
  EXPECT_FALSE(t.audio.Music().loop);
  for (const char* frame : {"frame2", "frame3", "frame4", "frame5"}) {
    EXPECT_FALSE(On(frame)) << frame;
  }
  EXPECT_EQ(t.store.GetInt("startvideo", -1), 1);
}

TEST_F(EndingTest, AfterTheIntroAFinishedGameShowsTheEndingAndLeavesTheIntroFlagUnwritten) {
  // Drops the flags from SetUp and leaves "end" alone, so the intro plays first.
  t.store.DeleteAll();
  t.store.SetInt("end", 1);
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Wait(6.5);
  EXPECT_TRUE(Object("Canvas/end").ActiveSelf());
  EXPECT_TRUE(On("frame1"));
  EXPECT_FALSE(Object("Canvas/start").ActiveSelf());
  // Reaching the ending through the intro must leave the key missing, not merely 0.
  EXPECT_FALSE(t.store.HasKey("startvideo"));
}

TEST_F(EndingTest, TheFramesFollowEachOtherOnTheirTimeline) {
  Launch();
  GameObject& frame3 = Object("Canvas/end/frame3");
  struct Check {
    double at;
    std::vector<std::string> on;
  };
  // Times in rising order, set on both sides of each switch: frame 2 replaces frame 1 between 1.4
  // and 1.6, frame 3 follows between 2.9 and 3.15, and frame 4 joins it between 5.0 and 5.25.
  const Check checks[] = {
      {1.4, {"frame1"}},           {1.6, {"frame2"}}, {2.9, {"frame2"}},
      {3.15, {"frame3"}},          {5.0, {"frame3"}}, {5.25, {"frame3", "frame4"}},
      {8.0, {"frame3", "frame4"}},
  };
  for (const Check& c : checks) {
    Until(c.at);
    SCOPED_TRACE(c.at);
    for (const char* frame : {"frame1", "frame2", "frame3", "frame4", "frame5"}) {
      const bool expected = std::find(c.on.begin(), c.on.end(), frame) != c.on.end();
      EXPECT_EQ(On(frame), expected) << frame;
    }
    // This entry also looks inside the slide of frame 3. It runs on to 4.85, which still leaves
    // the next check at 5.0 ahead.
    if (c.at == 3.15) {
      EXPECT_TRUE(Near(frame3.localPosition, {0, 0, 0}));
      EXPECT_TRUE(Near(frame3.localScale, {1, 1, 1}));
      Until(4.45);
      EXPECT_TRUE(Near(frame3.localPosition, {0, 0, 0}));
      Until(4.85);
      // The limits lie a tenth and nine tenths of the way to y -1000 and scale 0.8: y -100 goes
      // with 0.98, y -900 with 0.82. A frame that jumped to either end would fail.
      EXPECT_LT(frame3.localPosition.y, -100.0F);
      EXPECT_GT(frame3.localPosition.y, -900.0F);
      EXPECT_LT(frame3.localScale.x, 0.98F);
      EXPECT_GT(frame3.localScale.x, 0.82F);
    }
  }
  // Frame 3 stays where it slid to, under frame 4.
  EXPECT_TRUE(Near(frame3.localPosition, {0, -1000, 0}));
  EXPECT_TRUE(Near(frame3.localScale, {0.8F, 0.8F, 0.8F}));
  EXPECT_EQ(t.audio.Music().name, "end");
}

TEST_F(EndingTest, ATapOnFrameFourCountsOnlyAfterThreeSeconds) {
  Launch();
  Until(5.25);
  ASSERT_TRUE(On("frame4"));
  EXPECT_FALSE(Frame4().enableClick);
  Until(6.5);
  // Too early, and the tap must not be kept for later either: frame 4 is still the one tapped at
  // 8.3.
  t.Tap(Object("Canvas/end/frame4"));
  EXPECT_TRUE(On("frame4"));
  EXPECT_FALSE(On("frame5"));

  Until(8.0);
  // Frame 4 came on after 5.0, so three seconds are not yet up at 8.0; it was on by 5.25, so they
  // are at 8.3.
  EXPECT_FALSE(Frame4().enableClick);
  Until(8.3);
  EXPECT_TRUE(Frame4().enableClick);
  t.Tap(Object("Canvas/end/frame4"));
  EXPECT_TRUE(On("frame5"));
  EXPECT_FALSE(On("frame4"));
  EXPECT_EQ(Message(), "");
  // The message is still empty 0.4 s after the tap and set by 0.6 s.
  t.Wait(0.4);
  EXPECT_EQ(Message(), "");
  t.Wait(0.2);
  EXPECT_EQ(Message(), kT1);
}

TEST(EndingMessageTest, AllThreeBadgesGiveTheSecondMessageAndAnyMissingOneTheFirst) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<bool> earned;
    const char* message;
  };
  // The last case stores 2 for the third badge: only a flag of exactly 1 counts, for the icon as
  // well as for the message.
  const std::vector<Case> cases = {
      {"none", {}, {false, false, false}, kT1},
      {"two of three", {{"badge1", 1}, {"badge2", 1}}, {true, true, false}, kT1},
      {"all three", {{"badge1", 1}, {"badge2", 1}, {"badge3", 1}}, {true, true, true}, kT2},
      {"a flag that is not 1", {{"badge1", 1}, {"badge2", 1}, {"badge3", 2}}, {true, true, false}, kT1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    for (const char* key : {"startvideo", "music", "sound", "end"}) {
      t.store.SetInt(key, 1);
    }
    for (const auto& [key, value] : c.stored) {
      t.store.SetInt(key, value);
    }
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    // Counted from the load and not from frame 1, so it allows slightly more than the 8.3 s used
    // with t0.
    t.Wait(8.5);
    t.Tap(*t->FindByPath("Canvas/end/frame4"));
    t.Wait(0.6);
    GameObject* label = t->FindByPath("Canvas/end/frame5/message");
    ASSERT_TRUE(label != nullptr && label->text);
    EXPECT_EQ(label->text->value, c.message);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string n = std::to_string(k + 1);
      GameObject* icon = t->FindByPath("Canvas/end/frame5/badge" + n);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->Get<OrvaneBadge>()->hasBadge, c.earned[k]);
      EXPECT_EQ(icon->image->picture, c.earned[k] ? "badge/badge" + n + ".svg" : "ending/badge" + n + "_locked.svg");
    }
  }
}

TEST(PlayAgainTest, KeepsOnlyTheSettingsAndTheIntroFlag) {
  struct Case {
    const char* what;
    // Written before the scene loads and once more before PlayAgain; `kept` is the full list of
    // entries that may be left after it.
    std::vector<std::pair<std::string, int>> settings;
    std::vector<std::pair<std::string, int>> kept;
  };
  const std::vector<Case> cases = {
      {"all three set",
       {{"music", 0}, {"sound", 1}, {"startvideo", 1}},
       {{"music", 0}, {"sound", 1}, {"startvideo", 1}}},
      // Missing means "on" for a setting: it stays missing rather than turning into 0.
      {"music never written", {{"sound", 0}, {"startvideo", 1}}, {{"sound", 0}, {"startvideo", 1}}},
      // The intro flag has no such meaning: a missing one is written back as 0, which
      // plays the intro at the next launch just as a missing one would.
      {"intro flag never written", {{"music", 1}, {"sound", 0}}, {{"music", 1}, {"sound", 0}, {"startvideo", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld w;
    for (const auto& [key, value] : c.settings) {
      w.store.SetInt(key, value);
    }
    // Sample progress that has to go: the finished flag, a badge, the bag, a text entry and the
    // state of one object in the room.
    w.store.SetInt("end", 1);
    w.store.SetInt("badge2", 1);
    w.store.SetString("bag", "bulb");
    w.store.SetString("handExchage", "bluegem");
    w.store.SetInt("north|wall|finalbox|dial1|window", 4);
    ASSERT_TRUE(w.Load("mainScene")) << w.loadError;
    GameObject* end = w->FindByPath("Canvas/end");
    ASSERT_NE(end, nullptr);
    // Without the intro flag the intro plays first, and sets the settings on.
    for (int k = 0; k < 900 && !end->ActiveSelf(); ++k) {
      w.Frames(1);
    }
    ASSERT_TRUE(end->ActiveSelf());
    // Written again because the intro may have changed them: in the last case it would turn the
    // stored sound 0 into 1.
    for (const auto& [key, value] : c.settings) {
      w.store.SetInt(key, value);
    }
    AudioManager* service = AudioManager::Instance(w.world());

    // No frame runs between this call and the checks on the store, so the entries must be cleared
    // within the call itself.
    end->Get<OrvaneEnd>()->PlayAgain();
    std::set<std::string> keys;
    for (const auto& [key, value] : w.store.Entries()) {
      keys.insert(key);
    }
    std::set<std::string> kept;
    for (const auto& [key, value] : c.kept) {
      kept.insert(key);
      EXPECT_EQ(w.store.GetInt(key, -1), value) << key;
    }
    // Comparing whole sets also catches an entry that should have been erased but wasn't named
    // here.
    EXPECT_EQ(keys, kept);

    // The scene comes back afresh at the end of the frame, on the start screen
    // (or on the intro, when the intro flag is not set).
    const bool introAgain = w.store.GetInt("startvideo", 0) == 0;
    // Which screen to expect was worked out before these frames, from what PlayAgain left in the
    // store.
    w.Frames(4);
    EXPECT_EQ(w->FindByPath("Canvas/start")->ActiveSelf(), !introAgain);
    EXPECT_EQ(w->FindByPath("Canvas/intro")->ActiveSelf(), introAgain);
    EXPECT_FALSE(w->FindByPath("Canvas/end")->ActiveSelf());
    EXPECT_FALSE(w.store.HasKey("end"));
    EXPECT_FALSE(w.store.HasKey("badge2"));
    EXPECT_FALSE(w.store.HasKey("bag"));
    EXPECT_FALSE(w.store.HasKey("handExchage"));
    // The reloaded scene has written this entry afresh, so it is present with 0 where it held 4
    // before; a missing one would read -1.
    EXPECT_EQ(w.store.GetInt("north|wall|finalbox|dial1|window", -1), 0);
    EXPECT_EQ(w.store.HasKey("music"), kept.contains("music"));
    // The same object as before the reload: the audio service is carried over and not built a
    // second time.
    EXPECT_EQ(AudioManager::Instance(w.world()), service);
    if (!introAgain) {
      EXPECT_EQ(w.audio.Music().name, "home");
    }
  }
}

TEST_F(EndingTest, ThePlayAgainButtonDropsTheRunningFrameAnimations) {
  Launch();
  RunToFrameFive();
  // Held here for the whole test, so its address can't be reused by a new animation and the search
  // below can't match by accident.
  auto leftover = std::make_shared<ImageAnimation>();
  leftover->item = &Object("Canvas/end/frame5");
  ImageAnimationControl::AddAnimation(t.world(), leftover);

  t.Tap(Object("Canvas/end/frame5/playagain"));
  // The tap only starts the return to the start screen; the reload needs frames to finish before
  // the list is read.
  t.Frames(4);
  const auto& running = ImageAnimationControl::animationList(t.world());
  EXPECT_EQ(std::find(running.begin(), running.end(), leftover), running.end());
  EXPECT_TRUE(Object("Canvas/start").ActiveSelf());
  EXPECT_FALSE(t.store.HasKey("end"));
  EXPECT_EQ(t.store.GetInt("startvideo", -1), 1);
  EXPECT_EQ(t.store.GetInt("music", -1), 1);
  EXPECT_EQ(t.store.GetInt("sound", -1), 1);
}

}  // namespace
}  // namespace er
