/*
 * Drives the room's view changes over simulated frames and checks, at moments either side of each
 * fade, where the views stand, which arrows show, which music plays and whether the overlay
 * catches clicks. A test wakes the rig, and where it needs a shown wall it runs a frame and enters
 * the room. It then changes view by tapping an arrow, by the rig's GoTo or by calling ChangeScene.
 * A change first fades the overlay in, swaps the views at about 0.3 s while the overlay is opaque,
 * and fades out by about 0.6 s, so waits such as 0.25 and 0.7 are picked against those two
 * moments.
 */
#include "game/room/room.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/black.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::kHiddenAt;
using test::kShownAt;
using test::Near;

class RoomTest : public ::testing::Test {
 protected:
  test::TestWorld t;
  // Built from t, so it must stay declared after it: members are constructed in order of
  // declaration and destroyed in reverse.
  test::RoomRig rig{t};
};

TEST_F(RoomTest, EnteringTellsTheFirstWallFalseTwiceThenTrueAndEveryOtherWallFalseOnce) {
  std::map<std::string, test::BoolProbe*> probes;
  for (const auto& [name, view] : rig.views) {
    // Listening starts before the rig wakes, so the notices of InitRoom are recorded from the
    // first one.
    probes[name] = &rig.Listen(name);
  }
  rig.Wake();
  t.Frames(1);

  // By the time InitRoom returns every view is hidden and has heard one false, and the overlay
  // already catches clicks although the first wall appears only later.
  rig.dir->InitRoom();
  for (const auto& [name, view] : rig.views) {
    EXPECT_TRUE(Near(view->localPosition, kHiddenAt)) << name;
    EXPECT_EQ(probes[name]->heard, std::vector<bool>{false}) << name;
  }
  EXPECT_TRUE(rig.overlay->image->clickable);

  t.Wait(0.25);  // still fading in: nothing has changed yet
  EXPECT_EQ(probes["north"]->heard, std::vector<bool>{false});
  t.Wait(0.05);
  // One false comes from InitRoom; the change to north then adds its own false and true when the
  // fade-in ends. The extra parentheses keep the commas inside the braces from splitting the
  // macro's arguments.
  EXPECT_EQ(probes["north"]->heard, (std::vector<bool>{false, false, true}));
  for (const auto& [name, view] : rig.views) {
    if (name != "north") {
      EXPECT_EQ(probes[name]->heard, std::vector<bool>{false}) << name;
      EXPECT_TRUE(Near(view->localPosition, kHiddenAt)) << name;
    }
  }
  EXPECT_TRUE(Near(rig.views["north"]->localPosition, kShownAt));
  // The letters come in the order up, right, down, left, and an arrow that is not shown is left
  // out: north has no neighbour below.
  EXPECT_EQ(rig.Arrows(), "URL");
  EXPECT_EQ(t.audio.Music().name, "room");
  EXPECT_TRUE(t.audio.Music().loop);
  EXPECT_EQ(rig.dir->preScene.get(), rig.views["north"]);

  // About 0.65 s have now passed since InitRoom, which is beyond both fades.
  t.Wait(0.35);
  EXPECT_FALSE(rig.overlay->image->clickable);
  EXPECT_EQ(rig.overlay->image->color.a, 0.0F);
}

TEST_F(RoomTest, TheCeilingShowsOnlyTheDownArrowBackToTheWallItCameFrom) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  struct Case {
    const char* wall;
    const char* arrows;
  };
  // The ceiling's way down is not fixed: each round arrives from another wall and expects
  // downScene to be that wall, so a value left from the round before would fail.
  for (const Case& c : {Case{"north", "URL"}, Case{"east", "UL"}, Case{"west", "UR"}}) {
    SCOPED_TRACE(c.wall);
    rig.GoTo(c.wall);
    t.Tap(*rig.up);
    t.Wait(0.7);
    EXPECT_TRUE(Near(rig.views["top"]->localPosition, kShownAt));
    EXPECT_EQ(rig.Arrows(), "D");
    EXPECT_EQ(rig.dir->downScene.get(), rig.views[c.wall]);
    EXPECT_EQ(t.audio.Music().name, "ceiling");

    t.Tap(*rig.down);
    t.Wait(0.7);
    EXPECT_TRUE(Near(rig.views[c.wall]->localPosition, kShownAt));
    EXPECT_TRUE(Near(rig.views["top"]->localPosition, kHiddenAt));
    EXPECT_EQ(rig.Arrows(), c.arrows);
    EXPECT_EQ(t.audio.Music().name, "room");
  }
}

TEST_F(RoomTest, ChangingToTheShownViewHidesItAndShowsItAgainThroughAFullFade) {
  auto& north = rig.Listen("north");
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  // Drops what was heard while entering, so that only the notices of the change below are
  // compared.
  north.heard.clear();
  const double roomStarts = t.audio.Music().startedAt;

  std::vector<Vec3> seenAtNotice;
  // Notes where the view stands at each notice. This pins the order of steps: the view is moved
  // first and its listeners are told afterwards, both when hiding and when showing.
  north.onHear = [&](bool) { seenAtNotice.push_back(rig.views["north"]->localPosition); };
  rig.dir->ChangeScene(rig.views["north"]);
  t.Wait(0.25);
  EXPECT_TRUE(north.heard.empty());
  EXPECT_GT(rig.overlay->image->color.a, 0.5F);
  t.Wait(0.05);
  EXPECT_EQ(north.heard, (std::vector<bool>{false, true}));
  // Must stop the test on failure, since the next two lines index the vector.
  ASSERT_EQ(seenAtNotice.size(), 2U);
  EXPECT_TRUE(Near(seenAtNotice[0], kHiddenAt));
  EXPECT_TRUE(Near(seenAtNotice[1], kShownAt));
  EXPECT_EQ(rig.overlay->image->color.a, 1.0F);
  EXPECT_EQ(rig.Arrows(), "URL");
  EXPECT_EQ(t.audio.Music().startedAt, roomStarts);  // the same music is not restarted
}

TEST_F(RoomTest, AnEmptyNeighbourHidesItsArrow) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  struct Case {
    const char* view;
    const char* arrows;
  };
  // North follows south, so the last case also covers arrows coming back after a view that shows
  // none.
  for (const Case& c : {Case{"east", "UL"}, Case{"west", "UR"}, Case{"south", ""}, Case{"north", "URL"}}) {
    rig.GoTo(c.view);
    EXPECT_EQ(rig.Arrows(), c.arrows) << c.view;
    EXPECT_EQ(rig.dir->upScene.get(), rig.rooms[c.view]->upScene.get()) << c.view;
    EXPECT_EQ(rig.dir->rightScene.get(), rig.rooms[c.view]->rightScene.get()) << c.view;
    EXPECT_EQ(rig.dir->downScene.get(), rig.rooms[c.view]->downScene.get()) << c.view;
    EXPECT_EQ(rig.dir->leftScene.get(), rig.rooms[c.view]->leftScene.get()) << c.view;
  }
}

TEST_F(RoomTest, SetDirSceneTakesItsNeighboursInTheOrderUpRightDownLeft) {
  rig.Wake();
  // Takes effect at once, with no fade and no frame in between.
  rig.dir->SetDirScene(rig.views["top"], nullptr, rig.views["south"], nullptr);
  EXPECT_EQ(rig.Arrows(), "UD");
  EXPECT_EQ(rig.dir->downScene.get(), rig.views["south"]);
  // A call replaces all four neighbours, and null clears one: up and down, set just before, are
  // gone from the result.
  rig.dir->SetDirScene(nullptr, rig.views["east"], nullptr, rig.views["west"]);
  EXPECT_EQ(rig.Arrows(), "RL");
  EXPECT_EQ(rig.dir->rightScene.get(), rig.views["east"]);
  EXPECT_EQ(rig.dir->leftScene.get(), rig.views["west"]);
}

TEST_F(RoomTest, RegisteringTheSameListenerTwiceKeepsOneRegistration) {
  rig.Wake();
  // The probes sit on the east and west views but register with north's room below; being told
  // depends on the registration, not on the object a listener belongs to.
  auto& first = t.Add<test::BoolProbe>(*rig.views["east"]);
  auto& second = t.Add<test::BoolProbe>(*rig.views["west"]);
  std::vector<std::string> order;
  first.onHear = [&](bool) { order.push_back("first"); };
  second.onHear = [&](bool) { order.push_back("second"); };
  Room& room = *rig.rooms["north"];
  room.OnActive(&first, &test::BoolProbe::Hear);
  room.OnActive(&second, &test::BoolProbe::Hear);
  // The repeat neither adds a second call nor moves the listener to the end: first is still told
  // once, and before second.
  room.OnActive(&first, &test::BoolProbe::Hear);
  room.ExcuteActive(true);
  EXPECT_EQ(first.heard, std::vector<bool>{true});
  EXPECT_EQ(second.heard, std::vector<bool>{true});
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoomTest, TheOverlayCatchesEveryClickFromTheFadeInToTheEndOfTheFadeOut) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  t.Tap(*rig.right);
  EXPECT_TRUE(rig.overlay->image->clickable);
  // currentScene names the target from the moment of the tap, long before that view is shown, so
  // it tells at once whether a tap got through.
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["east"]);

  // The left arrow lies under the overlay: early and late in the fade-in and
  // during the fade-out a tap on it reaches nothing.
  for (double wait : {0.0, 0.2, 0.2}) {
    // The waits add up, so the taps fall at about 0, 0.2 and 0.4 s after the change began; the
    // views swap at about 0.3 s, which puts the third tap in the fade-out.
    t.Wait(wait);
    t.Tap(*rig.left);
    EXPECT_EQ(rig.dir->currentScene.get(), rig.views["east"]);
    EXPECT_TRUE(rig.overlay->image->clickable);
  }
  t.Wait(0.3);
  EXPECT_FALSE(rig.overlay->image->clickable);
  EXPECT_TRUE(Near(rig.views["east"]->localPosition, kShownAt));
  t.Tap(*rig.left);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["north"]);
}

// Entering runs the view change's fade-in and a fade-out together, and the
// change then starts a fade-out of its own from an already clear overlay.
// That last fade-out must not let clicks through a change begun meanwhile.
TEST_F(RoomTest, AChangeBegunAsTheFirstWallAppearsCatchesClicksUntilItsOwnFadeOutEnds) {
  rig.Wake();
  t.Frames(1);
  // Same order of calls as pressing enter on the start screen: fade in, wait two seconds, lay out
  // the walls, fade out.
  rig.black->FadeIn(nullptr);
  t.Wait(2.0);
  rig.dir->InitRoom();
  rig.black->FadeOut(nullptr);
  t.Wait(0.3);
  EXPECT_TRUE(Near(rig.views["north"]->localPosition, kShownAt));
  EXPECT_FALSE(rig.overlay->image->clickable);  // free the moment the first wall shows

  // Counted from InitRoom, the tap comes at about 0.35 s. The entering change's own fade-out ends
  // at about 0.6 s, where the next wait stops; the ceiling appears at about 0.65 s and its
  // fade-out ends at about 0.95 s.
  t.Wait(0.05);
  t.Tap(*rig.up);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["top"]);
  // Past the end of the entering change's last fade-out, before the ceiling shows.
  t.Wait(0.25);
  EXPECT_TRUE(rig.overlay->image->clickable);
  t.Tap(*rig.left);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["top"]);
  t.Wait(0.3);
  EXPECT_TRUE(rig.overlay->image->clickable);  // the ceiling's fade-out still runs
  t.Wait(0.1);
  EXPECT_FALSE(rig.overlay->image->clickable);
  EXPECT_EQ(rig.overlay->image->color.a, 0.0F);
  for (const auto& [name, view] : rig.views) {
    EXPECT_TRUE(Near(view->localPosition, name == "top" ? kShownAt : kHiddenAt)) << name;
  }
  EXPECT_EQ(rig.Arrows(), "D");
  t.Tap(*rig.down);
  t.Wait(0.7);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["north"]);
  EXPECT_EQ(rig.Arrows(), "URL");
}

TEST_F(RoomTest, ChangesThatOverlapStillLeaveOneViewShown) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  rig.dir->ChangeScene(rig.views["top"]);
  t.Wait(0.1);
  // Begun at 0.1 s, inside the first change's fade-in. The later target wins, and the earlier one
  // must not be left shown beside it.
  rig.dir->ChangeScene(rig.views["west"]);
  t.Wait(0.8);
  for (const auto& [name, view] : rig.views) {
    EXPECT_TRUE(Near(view->localPosition, name == "west" ? kShownAt : kHiddenAt)) << name;
  }
  EXPECT_EQ(rig.Arrows(), "UR");
  EXPECT_FALSE(rig.overlay->image->clickable);
}

TEST_F(RoomTest, BlackFadesInAndOutInAThirdOfASecondAndCallsItsActionLast) {
  rig.Wake();
  int fadedIn = 0;
  // Starts as true, so the check for false below proves two things: the action ran, and the
  // overlay had stopped catching clicks before it was called.
  bool clickableWhenFadedOut = true;
  rig.black->FadeIn([&] { ++fadedIn; });
  EXPECT_TRUE(rig.overlay->image->clickable);
  t.Wait(0.15);
  EXPECT_NEAR(rig.overlay->image->color.a, 0.5F, 0.05F);
  EXPECT_EQ(fadedIn, 0);
  t.Wait(0.15);
  EXPECT_EQ(fadedIn, 1);
  EXPECT_EQ(rig.overlay->image->color, (Color{1, 1, 1, 1}));

  rig.black->FadeOut([&] { clickableWhenFadedOut = rig.overlay->image->clickable; });
  t.Wait(0.25);
  EXPECT_TRUE(rig.overlay->image->clickable);
  t.Wait(0.05);
  EXPECT_FALSE(clickableWhenFadedOut);
  EXPECT_EQ(rig.overlay->image->color, (Color{1, 1, 1, 0}));
  // The fade-out must not call the action of the earlier fade-in again.
  EXPECT_EQ(fadedIn, 1);
  rig.black->FadeIn(nullptr);  // no action is fine
  rig.black->FadeOut(nullptr);
  t.Wait(0.4);
  EXPECT_FALSE(rig.overlay->image->clickable);
}

TEST_F(RoomTest, AnArrowWithNoNeighbourPlaysZoomAndChangesNothing) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  rig.GoTo("south");
  // South shows no arrows that could be tapped, so the handlers are called directly.
  const std::function<void(DirControl&)> arrows[] = {[](DirControl& d) { d.OnUp(); }, [](DirControl& d) { d.OnDown(); },
                                                     [](DirControl& d) { d.OnLeft(); },
                                                     [](DirControl& d) { d.OnRight(); }};
  for (const auto& arrow : arrows) {
    const std::size_t sounded = t.audio.Effects().size();
    arrow(*rig.dir);
    EXPECT_FALSE(rig.overlay->image->clickable);
    t.Wait(0.1);
    // Exactly one new effect for each call; stopping here also keeps back() off an empty list.
    ASSERT_EQ(t.audio.Effects().size(), sounded + 1);
    EXPECT_EQ(t.audio.Effects().back().name, "zoom");
    EXPECT_EQ(rig.dir->currentScene.get(), rig.views["south"]);
  }
  // A null target is ignored: no fade begins and the current view stays.
  rig.dir->ChangeScene(nullptr);
  EXPECT_FALSE(rig.overlay->image->clickable);
  EXPECT_EQ(rig.dir->currentScene.get(), rig.views["south"]);
}

TEST_F(RoomTest, WalkingBetweenViewsWithTheSameMusicKeepsItPlaying) {
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  // The start time tells music that went on from music that was started again under the same name.
  const double started = t.audio.Music().startedAt;
  rig.GoTo("east");
  rig.GoTo("west");
  EXPECT_EQ(t.audio.Music().name, "room");
  EXPECT_EQ(t.audio.Music().startedAt, started);
  EXPECT_TRUE(t.audio.Music().playing);
  rig.GoTo("top");
  EXPECT_EQ(t.audio.Music().name, "ceiling");
  EXPECT_GT(t.audio.Music().startedAt, started);
}

TEST_F(RoomTest, AViewWithUnknownMusicLogsAndTheMusicGoesOn) {
  // Set before the rig wakes; the name is only looked up as a sound once south is shown, so
  // entering on north is not affected.
  rig.rooms["south"]->music = "nothing";
  rig.Wake();
  t.Frames(1);
  rig.Enter();
  rig.GoTo("south");
  EXPECT_TRUE(t.Logged("sound not found nothing"));
  EXPECT_EQ(t.audio.Music().name, "room");
  EXPECT_TRUE(t.audio.Music().playing);
}

}  // namespace
}  // namespace er
