/*
 * Plays the box with three dials on the north wall through the loaded scene: taps and simulated
 * time go in, and digits, strip positions, stored keys, sounds and pictures are checked. When a
 * roll ends, the box compares its code with the dials, and if the book is at state 2 as well, a
 * countdown of about two seconds starts. Code and page have to hold at its end too, or the box
 * stays shut. The store outlives a restart but the scene's objects do not, so the fixture gathers
 * its pointers anew each time. The last test leaves the scene out and checks the comparison alone.
 */
#include "game/north/final_box.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ceiling/book.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/room_rig.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using test::Near;

constexpr float kSy = -72;  // strip y for digit 0, as the scene places it
// Distance between two digits on the strip: digit 5 rests at -72 + 5 * 24 = 48, and the second
// zero above it at 72.
constexpr float kDy = 24;

// The shipped north wall with the final box and its close-up, the spell
// book's view, and the ending that stays off until the box switches it on.
class FinalBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  // Builds the scene and gathers plain pointers into it. They are good only until the next
  // restart, and the two dial lists are appended to, so they must be empty on entry.
  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch();
    wall = &rig->View("north", "wall");
    view = &rig->View("north", "wall/finalbox");
    boxView = view->Get<NorthBoxView>();
    zoom = view->Get<ViewScale>();
    boxObject = &rig->View("north", "wall/finalbox/box");
    box = boxObject->Get<NorthBox>();
    ASSERT_TRUE(boxView != nullptr && zoom != nullptr && box != nullptr);
    for (const ObjRef* dial : {&box->password1, &box->password2, &box->password3}) {
      ASSERT_TRUE(*dial);
      dialObjects.push_back(dial->get());
      dials.push_back(dial->get()->Get<PassWordControl>());
      ASSERT_NE(dials.back(), nullptr);
    }
    ASSERT_TRUE(box->book && box->end);
    bookObject = box->book.get();
    book = bookObject->Get<Book>();
    ASSERT_NE(book, nullptr);
    end = box->end.get();
  }

  // The lists are emptied first because Launch appends; otherwise index 0 would still mean a dial
  // of the scene before. The store is kept, which is what the restart tests rely on.
  void Relaunch() {
    dialObjects.clear();
    dials.clear();
    t.Restart();
    Launch();
  }

  // Counts from 1, while the lists and the helpers below count from 0: dials[0] is stored under
  // DialKey(1).
  static std::string DialKey(int k) { return "north|wall|finalbox|dial" + std::to_string(k) + "|window"; }

  // Has to come before any Roll, since the dials take no taps until the close-up is open.
  void ZoomIn() {
    t.Tap(*view);
    ASSERT_EQ(boxView->ViewState, 1);
  }
  // One tap on dial k (0-based) and the whole roll.
  void Roll(int k) {
    t.Tap(*dialObjects[static_cast<std::size_t>(k)]);
    // Longer than a roll, which is still moving after 0.2 s and finished by 0.45 s, so the next
    // tap finds the dial clickable again.
    t.Wait(0.5);
  }
  // Dials turn one way only, so from 4 to 3 takes five rolls: 5, 0, 1, 2, 3. The digit must lie in
  // 0 to 5, or the loop never ends. A dial already at its digit is not rolled at all.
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
  // Turns the pages by calling the book directly. State 2 is the page the box asks for.
  void OpenBookAtLastPage() {
    book->NextPage();
    book->NextPage();
    ASSERT_EQ(book->state, 2);
  }
  // On a dial, "password" is the strip object that moves; on the box the same name is the code as
  // text.
  [[nodiscard]] GameObject* Strip(int k) const { return dials[static_cast<std::size_t>(k)]->password.get(); }
  [[nodiscard]] int Count(const std::string& effect) const { return t.SoundCount(effect); }

  // Declared before the rig that is built on it, and therefore destroyed after it.
  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* wall = nullptr;
  GameObject* view = nullptr;
  NorthBoxView* boxView = nullptr;
  ViewScale* zoom = nullptr;
  std::vector<GameObject*> dialObjects;
  std::vector<PassWordControl*> dials;
  GameObject* boxObject = nullptr;
  NorthBox* box = nullptr;
  GameObject* bookObject = nullptr;
  Book* book = nullptr;
  GameObject* end = nullptr;
};

TEST_F(FinalBoxTest, TheBoxViewZoomsInOnceAndOnlyTheDialsTakeTapsInTheCloseUp) {
  EXPECT_FALSE(dialObjects[0]->image->clickable);
  ZoomIn();
  EXPECT_TRUE(Near(wall->localScale, {2.4F, 2.4F, 2.4F}));
  EXPECT_EQ(rig->dir->downScale.get(), view);
  // The view gives up its own taps while zoomed, and takes them back when the down arrow closes
  // the close-up.
  EXPECT_FALSE(view->image->clickable);
  for (GameObject* d : dialObjects) {
    EXPECT_TRUE(d->image->clickable);
  }
  boxView->OnClick();  // zoomed already: nothing more
  EXPECT_TRUE(Near(wall->localScale, {2.4F, 2.4F, 2.4F}));

  t.Tap(rig->At("Canvas/DirControl/down"));
  EXPECT_EQ(boxView->ViewState, 0);
  EXPECT_TRUE(Near(wall->localScale, {1, 1, 1}));
  EXPECT_TRUE(view->image->clickable);
  EXPECT_FALSE(dialObjects[0]->image->clickable);
}

TEST_F(FinalBoxTest, TheRollFromFiveEndsOnTheSecondZeroThenJumpsBackAndAsksTheBox) {
  // With this code the roll from 5 to 0 is the one that completes it, so checkClock shows exactly
  // when the box was asked.
  box->password = "013";
  OpenBookAtLastPage();
  ZoomIn();
  SetCode(5, 1, 3);
  ASSERT_FALSE(box->checkClock);
  EXPECT_TRUE(Near(Strip(0)->localPosition, {0, kSy + 5 * kDy, 0}));

  t.Tap(*dialObjects[0]);
  // State 6 is the second zero at the strip's end, which exists only while the roll lasts.
  EXPECT_EQ(dials[0]->state, 6);
  EXPECT_EQ(t.store.GetInt(DialKey(1), -1), 6);  // stored at once
  EXPECT_FALSE(dialObjects[0]->image->clickable);
  t.Wait(0.2);
  const float midway = Strip(0)->localPosition.y;
  EXPECT_GT(midway, kSy + 5 * kDy);
  EXPECT_LT(midway, kSy + 6 * kDy);
  EXPECT_FALSE(box->checkClock);
  t.Wait(0.25);
  // At the end of the roll 6 becomes 0, in the store as well, and the strip drops from 72 back to
  // -72.
  EXPECT_EQ(dials[0]->state, 0);
  EXPECT_EQ(t.store.GetInt(DialKey(1), -1), 0);
  EXPECT_TRUE(Near(Strip(0)->localPosition, {0, kSy, 0}));
  EXPECT_TRUE(dialObjects[0]->image->clickable);
  EXPECT_TRUE(box->checkClock);  // the box heard of the finished roll and found "013"
}

TEST_F(FinalBoxTest, ATapWhileTheStripRollsReachesNothingOnTheDial) {
  ZoomIn();
  t.Wait(0.1);
  // Counted after ZoomIn, so a sound made by opening the close-up does not enter the comparison.
  const int taps = Count("tap_object");
  t.Tap(*dialObjects[1]);
  // The first tap has already made the dial unclickable, so this one is lost: the state ends at 1,
  // not 2, with a single roll sound.
  t.Tap(*dialObjects[1]);
  t.Wait(0.5);
  EXPECT_EQ(dials[1]->state, 1);
  EXPECT_EQ(t.store.GetInt(DialKey(2), -1), 1);
  EXPECT_EQ(Count("password"), 1);
  EXPECT_EQ(Count("tap_object"), taps);  // no click sound from the rolling dial either
}

TEST_F(FinalBoxTest, LeavingTheCloseUpWhileADialRollsLeavesItUntappableOnTheWall) {
  ZoomIn();
  t.Tap(*dialObjects[2]);
  t.Tap(rig->At("Canvas/DirControl/down"));
  ASSERT_EQ(boxView->ViewState, 0);
  // A roll that ends in the close-up makes its dial clickable again; one that ends after leaving
  // must not, or the dial would catch taps meant for the box.
  t.Wait(0.5);
  EXPECT_EQ(dials[2]->state, 1);
  EXPECT_FALSE(dialObjects[2]->image->clickable);
  // A tap on the box on the wall opens the close-up instead of turning the dial.
  t.Tap(*dialObjects[2]);
  EXPECT_EQ(boxView->ViewState, 1);
  EXPECT_EQ(dials[2]->state, 1);
}

TEST_F(FinalBoxTest, ASavedStateOffTheStripIsBroughtBackToZeroAtTheNextStart) {
  struct Case {
    int saved;
    int shown;
  };
  for (const Case c : {Case{6, 0}, Case{9, 0}, Case{-1, 0}, Case{3, 3}}) {
    SCOPED_TRACE(c.saved);
    t.store.SetInt(DialKey(1), c.saved);
    Relaunch();
    EXPECT_EQ(dials[0]->state, c.shown);
    // The corrected digit is written back too, so the store does not keep a state the strip cannot
    // show.
    EXPECT_EQ(t.store.GetInt(DialKey(1), -1), c.shown);
    EXPECT_TRUE(Near(Strip(0)->localPosition, {0, kSy + kDy * static_cast<float>(c.shown), 0}));
  }
}

TEST_F(FinalBoxTest, AQuitDuringTheRollFromFiveShowsZeroAtTheNextStart) {
  ZoomIn();
  RollTo(0, 5);
  t.Tap(*dialObjects[0]);
  // Stops in mid-roll: the store already holds 6, and the step back to 0 has not happened yet.
  t.Wait(0.1);
  ASSERT_EQ(t.store.GetInt(DialKey(1), -1), 6);
  Relaunch();
  EXPECT_EQ(dials[0]->state, 0);
  EXPECT_EQ(t.store.GetInt(DialKey(1), -1), 0);
  EXPECT_NEAR(dials[0]->sy, kSy, 1e-3);
}

TEST_F(FinalBoxTest, TheRightCodeWithTheBookAtItsLastPageOpensTheBoxAndLaterTheEnding) {
  OpenBookAtLastPage();
  ZoomIn();
  SetCode(4, 1, 3);
  ASSERT_TRUE(box->checkClock);
  t.Wait(1.8);  // 1.9 s after the last roll ended
  EXPECT_EQ(box->state, 0);
  EXPECT_FALSE(t.store.HasKey("end"));
  t.Wait(0.2);
  EXPECT_EQ(box->state, 1);
  EXPECT_TRUE(t.Sounded("lockopen"));
  EXPECT_EQ(t.store.GetInt("end", 0), 1);
  EXPECT_EQ(t.store.GetInt("north|wall|finalbox|box", -1), 0);  // the open box itself is not saved
  // The "end" key is stored when the box opens, before the ending shows, which follows between 1.1
  // and 2.1 s later.
  EXPECT_FALSE(end->ActiveSelf());
  t.Wait(1.1);
  EXPECT_EQ(boxObject->image->picture, "finalbox/box_open3.svg");
  EXPECT_FALSE(end->ActiveSelf());
  t.Wait(1.0);
  EXPECT_TRUE(end->ActiveSelf());
  EXPECT_FALSE(box->checkClock);

  // Open for good: the dials still roll and sound, nothing starts again.
  const int rolls = Count("password");
  dials[0]->OnClick();  // asked directly: the ending lies over the room by now
  t.Wait(0.5);
  EXPECT_EQ(Count("password"), rolls + 1);
  EXPECT_EQ(box->state, 1);
  EXPECT_FALSE(box->checkClock);

  // Dials keep their digits across a restart; the box does not stay open.
  Relaunch();
  // 5 and not 4, because of the extra roll after the opening.
  EXPECT_EQ(dials[0]->state, 5);
  EXPECT_EQ(dials[1]->state, 1);
  EXPECT_EQ(dials[2]->state, 3);
  EXPECT_EQ(box->state, 0);
  EXPECT_EQ(boxObject->image->picture, test::FirstPicture(*boxObject, 0));
  EXPECT_EQ(t.store.GetInt("end", 0), 1);
}

TEST_F(FinalBoxTest, TheCountdownEndsWithTheBoxShutWhenTheCodeOrThePageChangesMeanwhile) {
  struct Case {
    const char* what;
    bool turnPage;
  };
  for (const Case c : {Case{"a dial rolled away", false}, Case{"the page turned back", true}}) {
    SCOPED_TRACE(c.what);
    OpenBookAtLastPage();
    ZoomIn();
    SetCode(4, 1, 3);
    ASSERT_TRUE(box->checkClock);
    if (c.turnPage) {
      book->PrePage();
    } else {
      // Takes the third dial from 3 to 4, so the countdown finds 414 at its end.
      Roll(2);
    }
    t.Wait(2.5);
    EXPECT_EQ(box->state, 0);
    EXPECT_FALSE(box->checkClock);
    EXPECT_FALSE(t.Sounded("lockopen"));
    EXPECT_FALSE(t.store.HasKey("end"));
    // Covers the time the ending would need to appear had the box opened after all.
    t.Wait(2.5);
    EXPECT_FALSE(end->ActiveSelf());
    // The digits survive this, so the second case starts from 4, 1, 4. SetCode then rolls only the
    // third dial, five times, and the last of these rolls starts the countdown.
    Relaunch();
  }
}

TEST_F(FinalBoxTest, TurningToTheLastPageAfterTheCodeIsSetOpensNothingUntilTheNextRoll) {
  ZoomIn();
  SetCode(4, 1, 3);
  // Turned after the last roll: the box looks at the page only when a roll ends, so the wait below
  // changes nothing.
  OpenBookAtLastPage();
  t.Wait(3);
  EXPECT_FALSE(box->checkClock);
  EXPECT_EQ(box->state, 0);

  // One dial round the whole strip and back to its digit: that roll starts the countdown.
  for (int k = 0; k < 6; ++k) {
    Roll(1);
  }
  ASSERT_EQ(dials[1]->state, 1);
  EXPECT_TRUE(box->checkClock);
  t.Wait(2.1);
  EXPECT_EQ(box->state, 1);
  EXPECT_EQ(t.store.GetInt("end", 0), 1);
}

TEST_F(FinalBoxTest, EachRightRollRestartsTheCountdown) {
  OpenBookAtLastPage();
  ZoomIn();
  SetCode(4, 1, 3);
  // With the 0.1 s left over from the last Roll, about 1.1 s of the first countdown are gone. It
  // runs out during the second roll below, when the first dial is past its 4.
  t.Wait(1.0);
  // Rolled away and round again in about 3 s: the routine that was due ends shut, the new one opens.
  for (int k = 0; k < 6; ++k) {
    Roll(0);
  }
  ASSERT_EQ(dials[0]->state, 4);
  EXPECT_EQ(box->state, 0);
  t.Wait(1.8);
  EXPECT_EQ(box->state, 0);
  t.Wait(0.2);
  EXPECT_EQ(box->state, 1);
  EXPECT_EQ(Count("lockopen"), 1);
}

TEST(PassWordBoxTest, TheCodeIsTheThreeDigitsWrittenOneAfterAnother) {
  test::TestWorld t;
  GameObject& root = t.Root("content");
  auto& box = t.Add<PassWordBox>(root.AddChild("box"));
  std::vector<PassWordControl*> dials;
  for (const char* name : {"a", "b", "c"}) {
    dials.push_back(&t.Add<PassWordControl>(root.AddChild(name)));
  }
  box.password1 = &dials[0]->gameObject();
  box.password2 = &dials[1]->gameObject();
  box.password3 = &dials[2]->gameObject();
  struct Case {
    std::vector<int> states;
    std::string code;
    bool right;
  };
  // The whole text has to match: the same digits in another order, with spaces between them or
  // with one missing are all refused.
  const std::vector<Case> cases = {
      {{4, 1, 3}, "413", true},  {{4, 1, 2}, "413", false},   {{0, 0, 0}, "000", true},
      {{1, 3, 4}, "413", false}, {{4, 1, 3}, "4 1 3", false}, {{4, 1, 3}, "41", false},
  };
  for (const Case& c : cases) {
    for (std::size_t k = 0; k < 3; ++k) {
      // Set directly without a roll, so nothing but the comparison is at work.
      dials[k]->state = c.states[k];
    }
    box.password = c.code;
    EXPECT_EQ(box.CheckPassword(), c.right) << c.code;
  }
  box.password = "413";
  // A dial that is not set makes the answer false, even though the code itself is right.
  box.password3 = ObjRef();
  EXPECT_FALSE(box.CheckPassword());
}

}  // namespace
}  // namespace er
