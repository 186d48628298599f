/*
 * Checks how an item's state travels between the scene, the store and the screen. Waking an item
 * derives its key from the names above it, then either loads the saved state or writes the scene's
 * own; later changes go to the store unless the caller declines. Tests therefore set states and
 * saved values before waking, and imitate a second launch by restarting and building the same
 * names again. The rest covers removal from the wall, tap sounds, first pictures, and saved states
 * that an item refuses.
 */
#include "game/room/env_item.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/room/audio_manager.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::Near;

// An item whose click answers with an effect of its own.
class BlingItem final : public EnvItem {
  ER_BEHAVIOUR(BlingItem)

 public:
  void OnPointerClick() override { PlaySfx(world(), "bling"); }
};

// An item with a first-frame step of its own, which replaces the default one.
class QuietItem final : public EnvItem {
  ER_BEHAVIOUR(QuietItem)

 public:
  // Counting the calls lets a test tell a replaced step that ran from one that was never called.
  void Start() override { ++starts; }
  int starts = 0;
};

// An item of a class that declares no states: every saved number counts.
class FreeItem final : public EnvItem {
  ER_BEHAVIOUR(FreeItem)
};

// Builds the chain of names below a new root (the first name) and puts an
// item with `state` on the last one.
EnvItem& ItemAt(test::TestWorld& t, const std::vector<std::string>& chain, int state = 0) {
  // The item is left asleep, so a test can still change the store before waking it. A chain of one
  // name puts the item on the root itself.
  GameObject* o = &t.Root(chain.front());
  for (std::size_t i = 1; i < chain.size(); ++i) {
    o = &o->AddChild(chain[i]);
  }
  EnvItem& item = t.Add<FreeItem>(*o);
  item.state = state;
  return item;
}

// The search for content starts at the item's parent and stops at the nearest match. So Canvas,
// content, west, content, shelf, book gives shelf|book, while an item that is itself named content
// keeps its name in the key, as in south|content.
TEST(EnvItemTest, TheKeyIsTheChainOfNamesBelowTheNearestContent) {
  struct Case {
    const char* what;
    std::vector<std::string> chain;
    std::string key;
  };
  const Case cases[] = {
      {"directly below content", {"Canvas", "room", "content", "lamp"}, "lamp"},
      {"deeper below content", {"Canvas", "room", "content", "east", "box", "lid"}, "east|box|lid"},
      {"nested content", {"Canvas", "content", "west", "content", "shelf", "book"}, "shelf|book"},
      {"an item named content", {"Canvas", "content", "south", "content"}, "south|content"},
      {"no parent", {"lamp"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    EnvItem& item = ItemAt(t, c.chain, 3);
    test::WakeAll(t);
    EXPECT_EQ(item.storeKey, c.key);
    EXPECT_EQ(DeriveStoreKey(item.gameObject()), c.key);
    // An empty key means that nothing is written, neither on waking nor by SetState, yet
    // StoreState still follows the state.
    if (c.key.empty()) {
      EXPECT_TRUE(t.store.Entries().empty());
      item.SetState(5);
      EXPECT_TRUE(t.store.Entries().empty());
      EXPECT_EQ(item.StoreState, 5);
    } else {
      // The fallback -99 is no state used here, so a missing entry cannot pass for a saved one.
      EXPECT_EQ(t.store.GetInt(c.key, -99), 3);  // written at creation on a first launch
      EXPECT_EQ(t.store.Entries().size(), 1U);
    }
  }
}

TEST(EnvItemTest, AFirstLaunchWritesEveryKeyedItemsSceneStateAndALaterOneLoadsItWithALogLine) {
  test::TestWorld t;
  // Both launches run the same builder, so the second one arrives at the same keys and finds the
  // entries of the first.
  auto build = [&t] {
    GameObject& content = t.Root("content");
    EnvItem* items[3];
    const int states[] = {0, 2, -1};
    const char* names[] = {"lamp", "lid", "dial"};
    for (int i = 0; i < 3; ++i) {
      items[i] = &t.Add<FreeItem>(content.AddChild(names[i]));
      items[i]->state = states[i];
    }
    test::WakeAll(t);
    return std::vector<EnvItem*>(items, items + 3);
  };
  build();
  EXPECT_EQ(t.store.GetInt("lamp", -99), 0);
  EXPECT_EQ(t.store.GetInt("lid", -99), 2);
  EXPECT_EQ(t.store.GetInt("dial", -99), -1);
  // The log line belongs to loading; writing the scene state for the first time leaves no line.
  EXPECT_TRUE(t.log.Lines().empty());

  // The saved 7 differs from the scene's 2, so the state after the restart shows which of the two
  // won.
  t.store.SetInt("lid", 7);
  t.Restart();
  auto items = build();
  EXPECT_EQ(items[1]->state, 7);
  EXPECT_EQ(items[1]->StoreState, 7);
  EXPECT_EQ(items[0]->state, 0);
  EXPECT_TRUE(t.Logged("lid 7"));
  // The lamp is logged too, although its saved 0 equals its scene state: having an entry is what
  // counts, not a difference.
  EXPECT_TRUE(t.Logged("lamp 0"));
  EXPECT_EQ(t.store.GetInt("lid"), 7);
}

// Each case starts from a saved 1. An operation told not to save moves only state: SetState(4,
// false) leaves state at 4 but StoreState and the store at 1, and the restart then brings back 1.
TEST(EnvItemTest, StateOperationsSaveExactlyWhenAskedAndARestartShowsTheSavedValue) {
  struct Case {
    const char* what;
    void (*op)(EnvItem&);
    int state;
    int saved;
  };
  const Case cases[] = {
      {"SetState(v)", [](EnvItem& i) { i.SetState(4); }, 4, 4},
      {"SetState(v, true)", [](EnvItem& i) { i.SetState(4, true); }, 4, 4},
      {"SetState(v, false)", [](EnvItem& i) { i.SetState(4, false); }, 4, 1},
      {"IncreaseState()", [](EnvItem& i) { i.IncreaseState(); }, 2, 2},
      {"IncreaseState(false)", [](EnvItem& i) { i.IncreaseState(false); }, 2, 1},
      {"DecreaseState()", [](EnvItem& i) { i.DecreaseState(); }, 0, 0},
      {"DecreaseState(false)", [](EnvItem& i) { i.DecreaseState(false); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    EnvItem* item = &ItemAt(t, {"Canvas", "content", "east", "box"}, 1);
    test::WakeAll(t);
    c.op(*item);
    EXPECT_EQ(item->state, c.state);
    EXPECT_EQ(item->StoreState, c.saved);
    EXPECT_EQ(t.store.GetInt("east|box", -99), c.saved);

    t.Restart();
    // Built again with the scene state 1, so a result such as 4 can only have come from the store.
    item = &ItemAt(t, {"Canvas", "content", "east", "box"}, 1);
    test::WakeAll(t);
    EXPECT_EQ(item->state, c.saved);
  }
}

TEST(EnvItemTest, TwoItemsWithTheSameChainOfNamesShareOneEntry) {
  test::TestWorld t;
  t.store.SetInt("east|box", 2);
  GameObject& east = t.Root("content").AddChild("east");
  EnvItem& first = t.Add<FreeItem>(east.AddChild("box"));
  EnvItem& second = t.Add<FreeItem>(east.AddChild("box"));
  test::WakeAll(t);
  EXPECT_EQ(first.state, 2);
  EXPECT_EQ(second.state, 2);
  // Both items write to east|box, so the later call decides: 5 is overwritten by 6. The first
  // item's own state is not expected to follow.
  first.SetState(5);
  second.SetState(6);
  EXPECT_EQ(t.store.GetInt("east|box"), 6);
  EXPECT_EQ(t.store.Entries().size(), 1U);
}

TEST(EnvItemTest, RemoveShowsTheItemAtItsOldSpotForATenthOfASecondThenAtTheOriginOfNouse) {
  test::TestWorld t;
  test::RoomRig rig(t);
  GameObject& wall = rig.views["east"]->AddChild("wall");
  wall.localPosition = {100, 50, 0};
  GameObject& cup = test::AddPicture(wall, "cup", {-200, 120, 0}, {80, 80}, true);
  EnvItem& item = t.Add<EnvItem>(cup);
  item.state = 1;
  rig.Wake();
  t.Frames(1);
  const Vec3 before = cup.WorldPosition();

  item.Remove();
  // The parent changes at once while the place on screen stays, so the local position must make up
  // the difference until the delay ends.
  EXPECT_EQ(cup.Parent(), rig.nouse);
  EXPECT_TRUE(Near(cup.WorldPosition(), before));
  // The two waits add up to 0.1 s: at 0.08 the cup still has to be at its old spot, and at 0.10 it
  // has to be at the origin of nouse.
  t.Wait(0.08);
  EXPECT_TRUE(Near(cup.WorldPosition(), before));
  t.Wait(0.02);
  EXPECT_TRUE(Near(cup.localPosition, {0, 0, 0}));
  EXPECT_TRUE(Near(cup.WorldPosition(), rig.nouse->WorldPosition()));
  // Removal changes neither the state nor the saved entry; a class that wants to remember a taken
  // item must set a state itself.
  EXPECT_EQ(item.state, 1);
  EXPECT_EQ(t.store.GetInt("east|wall|cup"), 1);
  EXPECT_EQ(item.storeKey, "east|wall|cup");  // the key was made at creation
}

class TapSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& wall = rig.views["north"]->AddChild("wall");
    plain = &t.Add<EnvItem>(test::AddPicture(wall, "plain", {-300, 0, 0}, {100, 100}, true));
    bling = &t.Add<BlingItem>(test::AddPicture(wall, "bling", {300, 0, 0}, {100, 100}, true));
    rig.Wake();
    t.Frames(1);
    rig.Enter();
  }
  [[nodiscard]] std::vector<std::string> Effects() const {
    std::vector<std::string> names;
    for (const auto& e : t.audio.Effects()) {
      names.push_back(e.name);
    }
    return names;
  }

  test::TestWorld t;
  test::RoomRig rig{t};
  EnvItem* plain = nullptr;
  BlingItem* bling = nullptr;
};

TEST_F(TapSoundTest, AReleasePlaysTheClickSoundEvenWhenReleasedElsewhere) {
  // Counted beforehand, so that sounds from setting up the room do not matter.
  const std::size_t before = t.audio.Effects().size();
  const Vec2 on = plain->gameObject().WorldRect().Centre();
  t->PointerDown(on);
  t.Frames(1);
  // The release point is (300, 400) on the wall, well above the other item at (300, 0), whose
  // picture reaches only up to y 50. The sound therefore belongs to the item that was pressed.
  t->PointerUp({on.x + 600, on.y + 400});
  // The release is handled in the next frame, one sixtieth of a second on, and the sound follows
  // 0.05 s after that.
  const double releasedAt = t->Time() + 1.0 / 60.0;
  t.Wait(0.1);
  ASSERT_EQ(t.audio.Effects().size(), before + 1);
  EXPECT_EQ(t.audio.Effects().back().name, "tap_object");
  EXPECT_NEAR(t.audio.Effects().back().time, releasedAt + 0.05, 1e-6);

  plain->clickSound = "drawer";
  plain->SetState(9);  // the sound does not care about the state
  t.Tap(plain->gameObject());
  t.Wait(0.1);
  EXPECT_EQ(t.audio.Effects().back().name, "drawer");
}

TEST_F(TapSoundTest, AnEffectTheClickPlaysReplacesTheTapSound) {
  const std::size_t before = t.audio.Effects().size();
  t.Tap(bling->gameObject());
  // Longer than the 0.05 s delay of the tap sound, so a tap sound that was not replaced would show
  // up in the list.
  t.Wait(0.1);
  const std::vector<std::string> all = Effects();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            std::vector<std::string>{"bling"});
}

TEST(EnvItemTest, TheFirstFrameShowsTheStatesPicturesUnlessTheClassHasItsOwnFirstFrameStep) {
  test::TestWorld t;
  test::RoomRig rig(t);
  auto pictured = [&](GameObject& o) {
    auto& pictures = t.Add<EnvItemImage>(o);
    pictures.ImageList = {{"a0.svg"}, {"b0.svg"}, {"b1.svg"}};
    // Each entry is the index of a state's last picture. State 0 ends at 0 and shows a0; state 1
    // runs from 1 to 2 and shows b0, then b1.
    pictures.ImageIndexList = {0, 2};
  };
  GameObject& plain = test::AddPicture(*rig.views["north"], "plain", {}, {10, 10});
  t.Add<EnvItem>(plain).state = 1;
  pictured(plain);
  GameObject& quiet = test::AddPicture(*rig.views["north"], "quiet", {}, {10, 10});
  QuietItem& own = t.Add<QuietItem>(quiet);
  own.state = 1;
  pictured(quiet);
  rig.Wake();
  t.Frames(1);
  EXPECT_EQ(plain.image->picture, "b0.svg");
  t.Wait(0.34);
  EXPECT_EQ(plain.image->picture, "b1.svg");
  t.Wait(1.0);
  EXPECT_EQ(plain.image->picture, "b1.svg");  // played once; the last picture stays
  // The picture it was built with stays, because the replaced Start never shows the state's
  // pictures.
  EXPECT_EQ(quiet.image->picture, "quiet.svg");
  EXPECT_EQ(own.starts, 1);
}

}  // namespace
}  // namespace er

namespace er {
namespace {

// An item of two states, as most puzzle items are.
class TwoStateItem final : public EnvItem {
  ER_BEHAVIOUR(TwoStateItem)

 public:
  // Both ends are included: 0 and 1 are accepted, -1 and 7 are not.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
};

std::vector<std::string> ErrorLines(const Log& log) {
  std::vector<std::string> lines;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error) {
      lines.push_back(line.text);
    }
  }
  return lines;
}

// A saved state is taken if the class can reach it or if it equals the scene's own state, as with
// 5 and 5. Anything else, including text and numbers that do not fit an int, falls back to the
// scene state, which is written over the bad entry and reported in one error line.
TEST(EnvItemTest, ASavedStateTheItemCannotReachGivesWayToTheScenesStateAndTheFixIsSaved) {
  struct Case {
    const char* what;
    StoreValue saved;
    int sceneState;
    int starts;  // the state the item starts from
    bool fixed;  // an error line, and the store holds the scene state again
  };
  const Case cases[] = {
      {"a reachable state", std::int64_t{1}, 0, 1, false},
      {"below the states", std::int64_t{-1}, 0, 0, true},
      {"above the states", std::int64_t{7}, 0, 0, true},
      {"beyond an int", std::int64_t{1} << 31, 0, 0, true},
      {"text", StoreValue{std::string("open")}, 1, 1, true},
      {"the scene's own state, out of the class's range", std::int64_t{5}, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A store of its own: only a file can hold a number beyond an int.
    Log log;
    log.SetEcho(false);
    RecordingAudio audio;
    SimulatedVideo video;
    RecordingBrowser browser;
    SimulatedClock clock{0};
    // Entries are handed over as typed values, which lets a case hold text or 1 << 31, one more
    // than the largest 32-bit int.
    KeyValueStore store(StoreEntries{{"east|box", c.saved}}, nullptr);
    World world(Platform{audio, video, browser, clock}, store, log, test::RealAssets());
    GameObject& content = world.CreateRoot("content");
    GameObject& box = content.AddChild("east").AddChild("box");
    auto& item = static_cast<TwoStateItem&>(box.AddBehaviour(std::make_unique<TwoStateItem>()));
    // Must come before Wake, which compares the saved value with this state.
    item.state = c.sceneState;
    content.Wake();
    EXPECT_EQ(item.state, c.starts);
    EXPECT_EQ(item.StoreState, c.starts);
    EXPECT_EQ(store.GetInt("east|box", -99), c.starts);
    const std::vector<std::string> errors = ErrorLines(log);
    if (c.fixed) {
      ASSERT_EQ(errors.size(), 1U);
      // A result of 0 from rfind with position 0 means that the line begins with the key.
      EXPECT_EQ(errors[0].rfind("east|box ", 0), 0U) << errors[0];
      EXPECT_NE(errors[0].find("starts again from " + std::to_string(c.sceneState)), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
      ASSERT_FALSE(log.Lines().empty());
      // An accepted value leaves the ordinary load line instead, with the key and the state.
      EXPECT_EQ(log.Lines().back().text, "east|box " + std::to_string(c.starts));
    }
  }
}

TEST(EnvItemTest, AClassThatDeclaresNoStatesKeepsEverySavedNumber) {
  // The same -1 and 7 are refused by TwoStateItem; FreeItem does not narrow its states, so they
  // are kept without an error.
  for (const int saved : {-1, 7, 1 << 30}) {
    test::TestWorld t;
    t.store.SetInt("lamp", saved);
    EnvItem& item = ItemAt(t, {"Canvas", "content", "lamp"});
    test::WakeAll(t);
    EXPECT_EQ(item.state, saved);
    EXPECT_TRUE(ErrorLines(t.log).empty());
  }
}

// The room's own items, each saved at a state it can never reach, start from
// their scene states, so that the game can still be finished.
TEST(EnvItemTest, TheRoomsItemsStartFromTheirSceneStatesAfterADamagedSave) {
  const std::pair<const char*, int> damaged[] = {
      {"north|wall|lamp", 7},
      {"west|wall|lamp", -1},
      {"north|wall|switch", 2},
      {"north|wall|desk|holder", 1 << 30},
      {"north|wall|desk|table", 1},  // the rattle, which nothing would end
      {"north|wall|desk|paper", 3},
      {"north|wall|finalbox|box", -1},
      {"north|wall|finalbox|dial2|window", 7},
      {"book|spellbook", 3},
  };
  test::TestWorld t;
  for (const auto& [key, value] : damaged) {
    // All entries go in before the load, because the items read them as the scene wakes.
    t.store.SetInt(key, value);
  }
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  for (const auto& [key, value] : damaged) {
    SCOPED_TRACE(key);
    EXPECT_EQ(t.store.GetInt(key, -99), 0);
  }
  // One error for each damaged entry and no more: items without a saved value must not complain.
  EXPECT_EQ(ErrorLines(t.log).size(), std::size(damaged));
}

// A plain item is moved by another item through the states its pictures
// show, so a saved state without pictures (the bat's sky at the largest int,
// which the bat's flight would then step past) is no state it can reach.
TEST(EnvItemTest, APlainItemCanReachOnlyTheStatesItsPicturesShow) {
  struct Case {
    const char* what;
    bool pictures;  // states 0 and 1 have pictures
    int saved;
    int starts;
  };
  const Case cases[] = {
      {"a state with pictures", true, 1, 1},
      {"past its pictures", true, 2, 0},
      {"the largest int", true, std::numeric_limits<int>::max(), 0},
      {"below its pictures", true, -1, 0},
      {"no pictures at all", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld t;
    t.store.SetInt("sky", c.saved);
    GameObject& sky = t.Root("Canvas").AddChild("content").AddChild("sky");
    // This has to be an EnvItem itself, not a FreeItem, since the base class is the one that
    // judges states by the pictures.
    EnvItem& item = t.Add<EnvItem>(sky);
    if (c.pictures) {
      auto& pictures = t.Add<EnvItemImage>(sky);
      pictures.ImageList = {{"a0.svg"}, {"b0.svg"}};
      // Two entries make two states, 0 and 1, so a saved 2 is already out of range. Without
      // pictures even 1 is refused and the item starts from the scene's 0.
      pictures.ImageIndexList = {0, 1};
    }
    test::WakeAll(t);
    EXPECT_EQ(item.state, c.starts);
    EXPECT_EQ(t.store.GetInt("sky", -99), c.starts);
    EXPECT_EQ(ErrorLines(t.log).size(), c.saved == c.starts ? 0U : 1U);
  }
}

// Stepping past either limit would overflow a signed int, which C++ leaves undefined, so the state
// has to stop at the limit.
TEST(EnvItemTest, AStepAtTheEndOfIntStaysThere) {
  test::TestWorld t;
  EnvItem& item = ItemAt(t, {"Canvas", "content", "lamp"});
  test::WakeAll(t);
  item.SetState(std::numeric_limits<int>::max());
  item.IncreaseState();
  EXPECT_EQ(item.state, std::numeric_limits<int>::max());
  item.SetState(std::numeric_limits<int>::min());
  item.DecreaseState(false);
  EXPECT_EQ(item.state, std::numeric_limits<int>::min());
  // The smallest int was saved by SetState; the step after it was told not to save.
  EXPECT_EQ(t.store.GetInt("lamp"), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace er
