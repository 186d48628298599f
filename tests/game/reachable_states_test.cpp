#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "game/room/env_item.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// One item of each puzzle class on the shipped walls, with every state a
// saved game can bring back, and the states between those that no save holds:
// mostly in-between states that only a running animation or timer ends (an
// item loaded in one would wait for an end that never comes).
struct Case {
  const char* type;
  const char* path;  // below Canvas/room/content
  std::vector<int> reachable;
  std::vector<int> never;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"EastFrame", "east/wall/frames/frame1", {0, 2, 3, 4}, {1}},
      {"EastFrameBox", "east/wall/frames/framebox", {0, 2, 3, 4, 6}, {1, 5}},
      {"EastSpider", "east/wall/spiders/spider1", {0}, {1}},
      {"EastStick", "east/wall/floor/stick", {0, 1}, {}},
      {"EastCandle", "east/wall/candle", {0, 1, 2}, {}},
      {"EastAsh", "east/wall/floor/heap", {0, 1, 2, 3, 4}, {}},
      {"EastBox", "east/wall/floor/seedbox", {0}, {}},
      {"EastPaper1", "east/wall/floor/paper1", {0, 1, 2}, {}},
      {"EashBroom", "east/wall/floor/broom", {0, 2}, {1}},
      {"EastCabinet", "east/wall/cabinet", {0, 1, 2, 3}, {}},
      {"EastCabinetItem", "east/wall/cabinetItems/key1", {0, 1, 2}, {}},
      {"WestLava", "west/wall/lava/basin", {0, 2, 3}, {1}},
      {"WestMix", "west/wall/lava/mix1", {0, 2}, {1}},
      {"WestBookSort", "west/wall/bookshelf", {0, 1}, {}},
      {"WestBookSortItem", "west/wall/bookshelf/book1", {0}, {}},
      {"WestPaper5", "west/wall/paper5", {0, 1, 2}, {}},
      {"WestBookpile", "west/wall/bookrow/pile", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
      {"WestBook", "west/wall/westbook", {0}, {1}},
      {"WestDoor", "west/wall/door", {0, 1}, {}},
      {"WestHand", "west/wall/hand", {0, 2, 5, 7, 9}, {1, 3, 4, 6, 8}},
      {"WestBox", "west/wall/westbox/box", {0, 1, 2}, {}},
      {"WestSkull", "west/wall/skull", {0, 2, 3}, {1}},
      {"WestFeather", "west/wall/feather", {0, 1}, {}},
      {"WestPaper4", "west/wall/paper4", {0, 1}, {}},
      {"NorthMoon", "north/wall/moon", {0, 1}, {}},
      {"NorthWindowBat", "north/wall/bat", {0, 2}, {1}},
      {"NorthBatwing", "north/wall/batwing", {0, 1, 2}, {}},
      {"NorthJigSaw", "north/wall/jigsaw", {0, 1}, {}},
      {"NorthPaper", "north/wall/jigsaw/slot1", {0, 1}, {}},
      {"NorthPaperComplete", "north/wall/jigsaw/complete", {0, 2}, {1}},
      {"NorthStar", "north/wall/star", {0, 1}, {}},
      {"SouthBrew", "south/wall/pot", {0, 1}, {}},
      {"SouthMixItem", "south/wall/rabbiteye", {0, 1}, {}},
      {"SouthFire", "south/wall/fire", {0}, {}},
      {"TopLight", "top/light", {0, 1}, {}},
      // Only the bulb the scene starts dead is ever dead.
      {"TopBulb", "top/light/bulb1", {1, 2}, {0}},
      {"TopBulb", "top/light/bulb2", {0, 1, 2}, {}},
      {"BallBall", "ball/crystalball", {0}, {}},
      {"BallSpell", "ball/sun", {0, 1}, {}},
  };
  return cases;
}

// Below the states, one past the last, the largest int, and those between that no save holds.
std::vector<int> Unreachable(const Case& c) {
  std::vector<int> values = {-1, *std::max_element(c.reachable.begin(), c.reachable.end()) + 1,
                             std::numeric_limits<int>::max()};
  values.insert(values.end(), c.never.begin(), c.never.end());
  return values;
}

std::string FullPath(const Case& c) {
  return std::string("Canvas/room/content/") + c.path;
}

EnvItem* ItemOf(test::TestWorld& t, const Case& c) {
  GameObject* object = t->FindByPath(FullPath(c));
  return object != nullptr ? dynamic_cast<EnvItem*>(object->GetByTypeName(c.type)) : nullptr;
}

std::vector<std::string> ErrorsAbout(const Log& log, const std::string& key) {
  std::vector<std::string> lines;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error && line.text.rfind(key + " ", 0) == 0) {
      lines.push_back(line.text);
    }
  }
  return lines;
}

// What a fresh save gives every item: its scene state, under its store key.
struct SceneItem {
  std::string key;
  int state = 0;
};

class ReachableStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestWorld t;
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    for (const Case& c : Cases()) {
      const EnvItem* item = ItemOf(t, c);
      ASSERT_NE(item, nullptr) << c.type << " at " << FullPath(c);
      ASSERT_FALSE(item->storeKey.empty()) << c.type;
      // The scene's state always counts, so the table must hold it.
      ASSERT_NE(std::find(c.reachable.begin(), c.reachable.end(), item->state), c.reachable.end())
          << c.type << " starts in " << item->state;
      scene[c.path] = {item->storeKey, item->state};
    }
  }

  // Launches on a store holding, for each item with one, the round-th of its
  // values, and hands back which items (by path) were given which value.
  std::map<std::string, int> Launch(test::TestWorld& t, std::size_t round, std::vector<int> (*valuesOf)(const Case&)) {
    std::map<std::string, int> written;
    for (const Case& c : Cases()) {
      const std::vector<int> values = valuesOf(c);
      if (round < values.size()) {
        t.store.SetInt(scene[c.path].key, values[round]);
        written[c.path] = values[round];
      }
    }
    EXPECT_TRUE(t.Load("mainScene")) << t.loadError;
    return written;
  }

  std::map<std::string, SceneItem> scene;
};

std::vector<int> ReachableOf(const Case& c) {
  return c.reachable;
}

TEST_F(ReachableStatesTest, EveryReachableSavedStateLoadsUnchanged) {
  for (std::size_t round = 0;; ++round) {
    test::TestWorld t;
    const std::map<std::string, int> written = Launch(t, round, &ReachableOf);
    if (written.empty()) {
      break;
    }
    for (const Case& c : Cases()) {
      if (!written.contains(c.path)) {
        continue;
      }
      const int v = written.at(c.path);
      const std::string& key = scene[c.path].key;
      SCOPED_TRACE(std::string(c.type) + " at " + c.path + " saved as " + std::to_string(v));
      const EnvItem* item = ItemOf(t, c);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->state, v);
      EXPECT_EQ(item->StoreState, v);
      EXPECT_EQ(t.store.GetInt(key, -99), v);
      EXPECT_TRUE(ErrorsAbout(t.log, key).empty());
    }
    // The room goes on from these states without a fault.
    t.Frames(2);
  }
}

TEST_F(ReachableStatesTest, AnUnreachableSavedStateGivesWayToTheScenesStateAndTheFixIsSaved) {
  for (std::size_t round = 0;; ++round) {
    test::TestWorld t;
    const std::map<std::string, int> written = Launch(t, round, &Unreachable);
    if (written.empty()) {
      break;
    }
    for (const Case& c : Cases()) {
      if (!written.contains(c.path)) {
        continue;
      }
      const int v = written.at(c.path);
      const SceneItem& fresh = scene[c.path];
      SCOPED_TRACE(std::string(c.type) + " at " + c.path + " saved as " + std::to_string(v));
      const EnvItem* item = ItemOf(t, c);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->state, fresh.state);
      EXPECT_EQ(item->StoreState, fresh.state);
      EXPECT_EQ(t.store.GetInt(fresh.key, -99), fresh.state);
      const std::vector<std::string> errors = ErrorsAbout(t.log, fresh.key);
      ASSERT_EQ(errors.size(), 1U);
      EXPECT_EQ(errors[0].rfind(fresh.key + " " + std::to_string(v) + " ", 0), 0U) << errors[0];
    }
    t.Frames(2);
  }
}

}  // namespace
}  // namespace er
