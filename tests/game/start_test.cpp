/*
 * Checks what a launch shows for different stored values, and how pressing enter leads from the
 * start screen to the first wall. A launch may play the intro first, and then shows either the
 * start screen or the ending. Entering is timed from the press: the overlay turns opaque, the
 * walls are laid out after two seconds, and the first wall appears about 0.3 s later.
 */
#include "game/shell/start.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::Near;

class StartTest : public ::testing::Test {
 protected:
  void Launch() {
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    // Woken, before any frame: a clip to play is opened ahead.
    prepared = t.video.Prepared();
    t.Frames(1);
  }
  GameObject& At(const std::string& path) {
    GameObject* o = t->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Keeps a missing key apart from a stored 0, which the table below relies on.
  [[nodiscard]] std::optional<int> Stored(const std::string& key) const {
    return t.store.HasKey(key) ? std::optional<int>(t.store.GetInt(key)) : std::nullopt;
  }
  [[nodiscard]] int Count(const std::string& effect) const { return t.SoundCount(effect); }

  test::TestWorld t;
  std::vector<std::string> prepared;
};

TEST_F(StartTest, TheLaunchPlaysTheIntroOnlyWhenNeededThenShowsTheStartOrTheEndingScreen) {
  struct Case {
    const char* what;
    std::optional<int> startvideo, end, settings;  // settings: "music" and "sound" before the launch
    bool intro;
    const char* screen;
    std::optional<int> startvideoAfter, settingsAfter;
  };
  // The intro plays unless startvideo is 1, and it turns both settings on; without it a stored 0
  // stays. The end value alone picks the screen that follows.
  const Case cases[] = {
      {"first launch", {}, {}, {}, true, "start", 1, 1},
      {"startvideo 0 replays and turns the settings on", 0, {}, 0, true, "start", 1, 1},
      {"startvideo 1: no video", 1, {}, 0, false, "start", 1, 0},
      {"finished: the ending", 1, 1, 0, false, "end", 1, 0},
      {"finished after an intro: startvideo stays missing", {}, 1, {}, true, "end", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.store.DeleteAll();
    t.Restart();
    if (c.startvideo) {
      t.store.SetInt("startvideo", *c.startvideo);
    }
    if (c.end) {
      t.store.SetInt("end", *c.end);
    }
    if (c.settings) {
      t.store.SetInt("music", *c.settings);
      t.store.SetInt("sound", *c.settings);
    }
    Launch();
    EXPECT_EQ(t.video.Playing(), c.intro);
    EXPECT_EQ(At("Canvas/intro").ActiveSelf(), c.intro);
    // While the intro plays, the window may get the screen that follows it ready.
    const std::vector<ObjRef> soon = t->TakeShowSoon();
    EXPECT_EQ(prepared, c.intro ? std::vector<std::string>{"intro.webm"} : std::vector<std::string>{});
    // Must stop the test on failure, since soon[0] is read next.
    ASSERT_EQ(soon.size(), c.intro ? 1U : 0U);
    if (c.intro) {
      EXPECT_EQ(soon[0].get(), &At(std::string("Canvas/") + c.screen));
    }
    if (c.intro) {
      EXPECT_FALSE(At("Canvas/start").ActiveSelf());
      EXPECT_FALSE(At("Canvas/end").ActiveSelf());
      EXPECT_EQ(Stored("music"), 1);
      EXPECT_EQ(Stored("sound"), 1);
      // Still as it was before the launch: startvideo is not written while the intro runs, only
      // when the start screen follows it.
      EXPECT_EQ(Stored("startvideo"), c.startvideo);
      t.Wait(5.9);
      EXPECT_TRUE(t.video.Playing());  // no skipping: the intro runs to its end
      t.Wait(0.2);
      EXPECT_FALSE(t.video.Playing());
    }
    const std::string other = std::string(c.screen) == "start" ? "end" : "start";
    EXPECT_TRUE(At(std::string("Canvas/") + c.screen).ActiveSelf());
    EXPECT_FALSE(At("Canvas/" + other).ActiveSelf());
    EXPECT_FALSE(At("Canvas/intro").ActiveSelf());
    EXPECT_EQ(Stored("startvideo"), c.startvideoAfter);
    EXPECT_EQ(Stored("music"), c.settingsAfter);
    EXPECT_EQ(Stored("sound"), c.settingsAfter);
    t.Frames(1);
    EXPECT_EQ(t.audio.Music().name == "home", std::string(c.screen) == "start");
  }
}

TEST_F(StartTest, EnterFadesToWhiteWaitsLaysOutTheWallsAndFadesInOnTheFirstWall) {
  t.store.SetInt("startvideo", 1);
  Launch();
  GameObject& enter = At("Canvas/start/content/enter");
  GameObject& black = At("Canvas/black");
  GameObject& north = At("Canvas/room/content/north");
  t.Tap(enter);
  const double pressed = t->Time();
  EXPECT_TRUE(black.image->clickable);
  t.Wait(0.3);
  EXPECT_EQ(black.image->color.a, 1.0F);

  t.Wait(0.2);
  t.Tap(enter);  // the overlay has caught clicks since the first press

  // Waits for what is left of the two seconds, less one frame at 60 per second. If 0.5 s have
  // passed since the press, that is about 1.48 s. The start content must still be there now and
  // gone one frame later.
  t.Wait(2.0 - (t->Time() - pressed) - 1.0 / 60.0);
  EXPECT_TRUE(At("Canvas/start/content").ActiveSelf());
  t.Frames(1);
  EXPECT_FALSE(At("Canvas/start/content").ActiveSelf());
  EXPECT_TRUE(Near(north.localPosition, test::kHiddenAt));
  t.Wait(0.15);
  EXPECT_LT(black.image->color.a, 0.6F);  // the later fade-out decides the colour
  EXPECT_TRUE(black.image->clickable);
  t.Wait(0.15);
  // The wall shows and clicks are let through at the same moment, although the overlay takes a
  // little longer to clear.
  EXPECT_TRUE(Near(north.localPosition, test::kShownAt));
  EXPECT_FALSE(black.image->clickable);
  EXPECT_EQ(t.audio.Music().name, "room");
  t.Wait(0.4);
  EXPECT_EQ(black.image->color.a, 0.0F);
  EXPECT_FALSE(black.image->clickable);
  // Only the first press sounded, so the second one never reached the button.
  EXPECT_EQ(Count("enternow"), 1);
}

}  // namespace
}  // namespace er
