/*
 * Runs picture animations on room items at hand-set clock times and checks which picture is shown
 * after each tick. The fixture's cases put an item with a picture list in a test world, start an
 * animation with one of the play calls, then step the ticker. Running animations sit in a list
 * kept per world: the play calls add to it, while ticks and Clear take entries out. The last two
 * cases use that list directly, for the wake time of the idle window and for a scene reload.
 */
#include "game/room/image_animation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/room/env_item.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

std::vector<Picture> Pictures(std::initializer_list<const char*> files) {
  std::vector<Picture> list;
  for (const char* f : files) {
    list.push_back({f});
  }
  return list;
}

// Items on a store-less shelf, ticked by hand at chosen wall-clock times:
// `At(ms)` sets the device clock to the start plus `ms` and runs one tick.
class TickerTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kT = test::TestWorld::kEpochMs;

  // `ranges` holds the index of the last picture of each state, counted from `startState`; a range
  // begins one past the previous entry. With {0, 3, 4} and start 0, state 1 gets pictures 1 to 3.
  // The fields are filled before the object is woken.
  EnvItem& Item(const std::string& name, int state, std::vector<Picture> pictures, std::vector<int> ranges,
                int startState = 0) {
    GameObject& o = content.AddChild(name);
    // None of the picture lists here contains this file, so seeing it means that nothing has been
    // shown yet.
    o.image = Image{.picture = "before.svg"};
    EnvItem& item = t.Add<EnvItem>(o);
    item.state = state;
    auto& images = t.Add<EnvItemImage>(o);
    images.ImageList = std::move(pictures);
    images.ImageIndexList = std::move(ranges);
    images.startState = startState;
    t.Wake(o);
    return item;
  }
  // Three pictures shown for state 0, the usual case below.
  EnvItem& Three(const std::string& name = "item") { return Item(name, 0, Pictures({"p0", "p1", "p2"}), {2}); }

  // The clock is set as well as passed to Tick, because an animation added between ticks counts
  // its delay from the device clock.
  void At(std::int64_t ms) {
    t.clock.Set(kT + ms);
    ImageAnimationControl::Tick(t.world(), kT + ms);
  }
  // Ticks at each time and notes the picture the item shows after it.
  std::vector<std::string> Shown(EnvItem& item, std::initializer_list<std::int64_t> times) {
    std::vector<std::string> seen;
    for (std::int64_t ms : times) {
      At(ms);
      seen.push_back(item.gameObject().image->picture);
    }
    return seen;
  }
  std::vector<std::shared_ptr<ImageAnimation>>& Running() { return ImageAnimationControl::animationList(t.world()); }

  // Declared before `content`, whose initialiser uses it.
  test::TestWorld t;
  GameObject& content = t.Root("content");
};

using Seen = std::vector<std::string>;

TEST_F(TickerTest, EachStateShowsItsOwnRangeOfPictures) {
  EnvItem& item = Item("item", 0, Pictures({"a", "b", "c", "d", "e"}), {0, 3, 4});
  const auto* images = item.gameObject().Get<EnvItemImage>();
  EXPECT_EQ(images->Range(0), Pictures({"a"}));
  EXPECT_EQ(images->Range(1), Pictures({"b", "c", "d"}));
  EXPECT_EQ(images->Range(2), Pictures({"e"}));

  // With startState 2 the entries {0, 2} belong to states 2 and 3, so state 3 gets indexes 1 to 2
  // and state 1 has no range.
  EnvItem& later = Item("later", 3, Pictures({"a", "b", "c"}), {0, 2}, 2);
  EXPECT_EQ(later.gameObject().Get<EnvItemImage>()->Range(3), Pictures({"b", "c"}));
  EXPECT_EQ(later.gameObject().Get<EnvItemImage>()->Range(1), std::nullopt);
}

TEST_F(TickerTest, NothingIsAddedForAnItemWithoutPicturesOrBelowItsStartState) {
  EnvItem& below = Item("below", 1, Pictures({"a"}), {0}, 2);
  GameObject& bare = content.AddChild("bare");
  bare.image = Image{.picture = "before.svg"};
  EnvItem& plain = t.Add<EnvItem>(bare);
  t.Wake(bare);
  below.PlayImageList(&below.gameObject());
  plain.PlayImageList(&bare);
  plain.PlayImageList(nullptr);
  EXPECT_TRUE(Running().empty());
  At(1000);
  EXPECT_EQ(below.gameObject().image->picture, "before.svg");
  EXPECT_EQ(bare.image->picture, "before.svg");
}

TEST_F(TickerTest, TheShortFormsFillInTheirDefaults) {
  EnvItem& item = Three();
  GameObject* o = &item.gameObject();
  struct Case {
    const char* what;
    std::function<void()> play;
    int delay, loop, gap;
    bool onFinish;
  };
  const Case cases[] = {
      {"(item)", [&] { item.PlayImageList(o); }, 0, 1, 333, false},
      {"(item, loop)", [&] { item.PlayImageList(o, 4); }, 0, 4, 333, false},
      {"(item, delay, loop)", [&] { item.PlayImageList(o, 600, 2); }, 600, 2, 333, false},
      {"(item, delay, loop, OnFinish)", [&] { item.PlayImageList(o, 1000, 1, [] {}); }, 1000, 1, 333, true},
      {"(item, delay, loop, gap, OnFinish)", [&] { item.PlayImageList(o, 600, 2, 500, [] {}); }, 600, 2, 500, true},
      {"Infinite(item)", [&] { item.PlayImageListInfinite(o); }, 0, -1, 333, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the previous case's animation would still be listed and the size check would
    // fail.
    ImageAnimationControl::Clear(t.world());
    c.play();
    ASSERT_EQ(Running().size(), 1U);
    const ImageAnimation& a = *Running().front();
    EXPECT_EQ(a.delay, c.delay);
    EXPECT_EQ(a.loop, c.loop);
    EXPECT_EQ(a.gap, c.gap);
    EXPECT_EQ(static_cast<bool>(a.OnFinish), c.onFinish);
    EXPECT_EQ(a.currentIndex, -1);
    EXPECT_EQ(a.currentLoop, 0);
    // The start is stored as if a picture had been shown one gap before the first is due. A delay
    // of 600 with a gap of 500 gives kT + 100, so the gap has passed at kT + 600.
    EXPECT_EQ(a.lastTriggerTime, kT + c.delay - c.gap);
    EXPECT_EQ(a.ImageList, Pictures({"p0", "p1", "p2"}));
    EXPECT_EQ(a.item.get(), o);
  }
}

TEST_F(TickerTest, ADelayOfASecondShowsTheFirstPictureAtTheFirstTickASecondLater) {
  EnvItem& item = Three();
  item.PlayImageList(&item.gameObject(), 1000, 1);
  // The stored time is 1000 - 333 = 667, so 999 is 1 ms too early. p1 then needs 1000 + 333 =
  // 1333.
  EXPECT_EQ(Shown(item, {0, 333, 667, 999, 1000, 1332, 1333}),
            (Seen{"before.svg", "before.svg", "before.svg", "before.svg", "p0", "p0", "p1"}));
}

TEST_F(TickerTest, EachGapRunsFromTheTickThatShowedThePreviousPictureAndNothingIsSkipped) {
  EnvItem& item = Three();
  item.PlayImageList(&item.gameObject());
  // Late ticks move the reference; a long pause advances by one picture only.
  EXPECT_EQ(Shown(item, {0, 340, 672, 673}), (Seen{"p0", "p1", "p1", "p2"}));
  // The clock stands at 673 here, so p0 appears at 700. At 9000 many gaps have passed, yet only p1
  // follows, and p2 waits for 9000 + 333.
  EnvItem& other = Three("other");
  other.PlayImageList(&other.gameObject(), 0, 1);
  At(700);
  EXPECT_EQ(Shown(other, {9000, 9001, 9333}), (Seen{"p1", "p1", "p2"}));
}

TEST_F(TickerTest, LoopTwoOverThreePicturesShowsThemTwiceThenCallsOnFinishInTheTickOfTheLast) {
  EnvItem& item = Three();
  int finished = 0;
  std::vector<int> finishedAtTick;
  item.PlayImageList(&item.gameObject(), 0, 2, [&] { ++finished; });
  Seen seen;
  // Ticks fall exactly one gap apart, so the six pictures take k = 0 to 5 and OnFinish runs at k =
  // 5. The tick at k = 6 removes the animation and leaves the picture alone.
  for (int k = 0; k < 8; ++k) {
    At(k * 333);
    seen.push_back(item.gameObject().image->picture);
    finishedAtTick.push_back(finished);
  }
  EXPECT_EQ(seen, (Seen{"p0", "p1", "p2", "p0", "p1", "p2", "p2", "p2"}));
  EXPECT_EQ(finishedAtTick, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1}));
  EXPECT_TRUE(Running().empty());  // dropped at the first due tick after the last pass, with no call
}

TEST_F(TickerTest, AFinishedAnimationStaysInTheListUntilItsGapHasPassedAgain) {
  EnvItem& item = Item("one", 0, Pictures({"only"}), {0});
  item.PlayImageList(&item.gameObject());
  At(0);
  EXPECT_EQ(Running().size(), 1U);
  At(332);
  EXPECT_EQ(Running().size(), 1U);
  At(333);
  EXPECT_TRUE(Running().empty());
}

TEST_F(TickerTest, LoopZeroIsDroppedAtItsFirstDueTickWithoutAPictureOrACall) {
  EnvItem& item = Three();
  bool called = false;
  item.PlayImageList(&item.gameObject(), 0, 0, [&] { called = true; });
  At(0);
  EXPECT_TRUE(Running().empty());
  EXPECT_EQ(item.gameObject().image->picture, "before.svg");
  At(5000);
  EXPECT_FALSE(called);
}

TEST_F(TickerTest, AOnePictureRangeShowsItAndCallsOnFinishInTheSameTick) {
  EnvItem& item = Item("one", 0, Pictures({"only"}), {0});
  std::string shownAtFinish;
  // Reading the picture inside the callback shows that it is set before OnFinish runs.
  item.PlayImageList(&item.gameObject(), 0, 1, [&] { shownAtFinish = item.gameObject().image->picture; });
  At(0);
  EXPECT_EQ(shownAtFinish, "only");
}

TEST_F(TickerTest, TwoAnimationsOnOneItemBothAdvanceAndTheLaterAddedSetsThePictureLast) {
  EnvItem& item = Item("item", 1, Pictures({"x", "a0", "a1", "a2", "b0", "b1"}), {0, 3, 5});
  GameObject* o = &item.gameObject();
  item.PlayImageList(o);
  item.SetState(2);  // the running one keeps the pictures of state 1
  item.PlayImageList(o, 0, 1, 500, nullptr);
  // Both are due at 0 and the later added one writes last, hence b0. After that each keeps its own
  // gap: the first steps at 333 and 666, the second at 500.
  EXPECT_EQ(Shown(item, {0, 333, 500, 666}), (Seen{"b0", "a1", "b1", "a2"}));
}

TEST_F(TickerTest, WithTheClockSetBackAnAnimationWaitsUntilItsLastChangePlusItsGap) {
  EnvItem& item = Three();
  item.PlayImageListInfinite(&item.gameObject());
  // The reference stays at 0 after p0. Setting the clock back makes the elapsed time negative, so
  // nothing moves until the clock reaches 333.
  EXPECT_EQ(Shown(item, {0, -60000, -100, 332, 333}), (Seen{"p0", "p0", "p0", "p0", "p1"}));
}

TEST_F(TickerTest, TheTickerBehaviourReadsTheDeviceClockEveryFrame) {
  GameObject& ticker = t.Root("ImageAnimationControl");
  t.Add<ImageAnimationControl>(ticker);
  t.Wake(ticker);
  EnvItem& item = Three();
  t.Frames(1);  // the item's first frame plays its pictures once
  EXPECT_EQ(item.gameObject().image->picture, "p0");
  // The device clock drops ten seconds while frames go on. After 10.2 s it stands about 0.2 s past
  // the first picture, short of the 0.333 s gap; another 0.2 s passes it.
  t.clockShiftMs = -10000;
  t.Wait(10.2);
  EXPECT_EQ(item.gameObject().image->picture, "p0");
  t.Wait(0.2);
  EXPECT_EQ(item.gameObject().image->picture, "p1");
}

TEST_F(TickerTest, ClearStopsEveryAnimationWhereItIsAndAClearInAnOnFinishLetsTheOtherCallsRun) {
  EnvItem& endless = Three("endless");
  EnvItem& first = Item("first", 0, Pictures({"f"}), {0});
  EnvItem& second = Item("second", 0, Pictures({"s"}), {0});
  endless.PlayImageListInfinite(&endless.gameObject());
  At(0);
  std::vector<std::string> calls;
  // Both one-picture animations finish in the tick at 333. This callback empties the list during
  // that tick, and the second call must still come.
  first.PlayImageList(&first.gameObject(), 0, 1, [&] {
    calls.push_back("first");
    ImageAnimationControl::Clear(t.world());
  });
  second.PlayImageList(&second.gameObject(), 0, 1, [&] { calls.push_back("second"); });
  At(333);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(Running().empty());
  EXPECT_EQ(endless.gameObject().image->picture, "p1");
  At(666);
  At(999);
  EXPECT_EQ(endless.gameObject().image->picture, "p1");
  EXPECT_EQ(first.gameObject().image->picture, "f");

  endless.PlayImageListInfinite(&endless.gameObject());
  bool called = false;
  first.PlayImageList(&first.gameObject(), 0, 1, [&] { called = true; });
  ImageAnimationControl::Clear(t.world());
  At(5000);
  EXPECT_FALSE(called);
  EXPECT_EQ(endless.gameObject().image->picture, "p1");
}

TEST_F(TickerTest, AnAnimationStartedByAnOnFinishShowsItsFirstPictureAtTheNextTick) {
  EnvItem& item = Item("item", 0, Pictures({"a", "b0", "b1"}), {0, 2});
  GameObject* o = &item.gameObject();
  // The callback adds to the list while the tick that called it is under way, so the ticker has to
  // cope with the list growing there.
  item.PlayImageList(o, 0, 1, [&] {
    item.SetState(1);
    item.PlayImageList(o);
  });
  At(0);
  EXPECT_EQ(o->image->picture, "a");
  ASSERT_EQ(Running().size(), 2U);
  // The new animation is due from 0 but gets its first tick at 1. Its gap counts from there, so
  // 333 is still 1 ms short of b1.
  EXPECT_EQ(Shown(item, {1, 333}), (Seen{"b0", "b0"}));
}

// The idle window sleeps until the soonest step of any animation, however
// the animations joined: sooner or later than those already running.
TEST(ImageAnimationTest, TheWindowIsWokenForTheSoonestStepOfAllAnimationsThatJoined) {
  test::TestWorld t;
  auto join = [&t](int delay) {
    auto a = std::make_shared<ImageAnimation>();
    a->ImageList = {{"x"}};
    a->delay = delay;
    ImageAnimationControl::AddAnimation(t.world(), a);
  };
  join(1000);
  EXPECT_NEAR(t->NextDue(), t->Time() + 1.0, 1e-6);
  // The 200 ms step brings the wake time forward; the 5000 ms one must not push it back.
  join(200);
  join(5000);
  EXPECT_NEAR(t->NextDue(), t->Time() + 0.2, 1e-6);
  ImageAnimationControl::Clear(t.world());
  EXPECT_LT(t->NextDue(), 0.0);
  // The 0.2 s wake time must not linger after the Clear, or it would win over this later step.
  join(700);
  EXPECT_NEAR(t->NextDue(), t->Time() + 0.7, 1e-6);
}

TEST(ImageAnimationTest, TheListOfRunningAnimationsOutlivesASceneReload) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(1);
  auto endless = std::make_shared<ImageAnimation>();
  endless->ImageList = {{"x"}};
  ImageAnimationControl::AddAnimation(t.world(), endless);
  t->RequestSceneLoad("mainScene");
  t.Frames(2);
  const auto& list = ImageAnimationControl::animationList(t.world());
  // Shared pointers are compared, so it has to be the very same animation object, not an equal one
  // made by the load.
  EXPECT_NE(std::find(list.begin(), list.end(), endless), list.end());
}

}  // namespace
}  // namespace er
