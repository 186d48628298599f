#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/room/env_item.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The numbers every saved item is tried with: every small state a save could
// hold, and the ends of int. Each item says through CanReachState which of
// them it can go on from; the scene's own state always counts.
const std::vector<int>& Probes() {
  static const std::vector<int> probes = [] {
    std::vector<int> v = {kMin, -2, -1};
    for (int s = 0; s <= 15; ++s) {
      v.push_back(s);
    }
    v.push_back(kMax - 1);
    v.push_back(kMax);
    return v;
  }();
  return probes;
}

// Every saved item of the shipped room, as a fresh save finds it.
struct SavedItem {
  std::string type;
  std::string key;
  int sceneState = 0;
  std::vector<bool> reachable;  // per probe
};

EnvItem* ItemWithKey(World& world, const std::string& type, const std::string& key) {
  EnvItem* found = nullptr;
  for (const auto& root : world.Roots()) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      for (const auto& b : o.Behaviours()) {
        auto* item = dynamic_cast<EnvItem*>(b.get());
        if (found == nullptr && item != nullptr && item->TypeName() == type && item->storeKey == key) {
          found = item;
        }
      }
    });
  }
  return found;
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

class ReachableStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::TestWorld t;
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    std::set<std::string> keys;
    for (const auto& root : t->Roots()) {
      ForEachDepthFirst(*root, [&](GameObject& o) {
        for (const auto& b : o.Behaviours()) {
          const auto* item = dynamic_cast<const EnvItem*>(b.get());
          if (item == nullptr) {
            continue;
          }
          inScene.insert(std::string(item->TypeName()));
          // Two items with one chain of names share an entry; the first one speaks for it.
          if (item->storeKey.empty() || !keys.insert(item->storeKey).second) {
            continue;
          }
          SavedItem saved{std::string(item->TypeName()), item->storeKey, item->state, {}};
          for (const int v : Probes()) {
            saved.reachable.push_back(v == item->state || item->CanReachState(v));
          }
          items.push_back(std::move(saved));
        }
      });
    }
    ASSERT_GT(items.size(), 50U);
  }

  std::vector<SavedItem> items;
  std::set<std::string> inScene;  // every class of saved item the room carries
};

// A class that declares no states takes every number, the largest int too,
// and a step from it overflows; so does a plain item without its pictures' rule.
TEST_F(ReachableStatesTest, EveryClassOfSavedItemDeclaresItsStates) {
  std::size_t classes = 0;
  // Each type is made on an object of its own that is never woken.
  test::TestWorld t;
  GameObject& shelf = t.Root("types");
  for (const auto& [name, type] : TypeRegistry::Global().All()) {
    const auto* item = dynamic_cast<const EnvItem*>(&shelf.AddChild(name).AddBehaviour(type.make()));
    if (item == nullptr) {
      continue;
    }
    ++classes;
    SCOPED_TRACE(name);
    if (!inScene.contains(name)) {
      // Only a base of the room's classes, or a test's own, is not in the room:
      // its declaration must then not depend on an object.
      EXPECT_FALSE(item->CanReachState(kMax));
      EXPECT_FALSE(item->CanReachState(kMin));
      continue;
    }
    for (const SavedItem& saved : items) {
      if (saved.type == name) {
        SCOPED_TRACE(saved.key);
        EXPECT_FALSE(saved.reachable.back()) << "the largest int counts as a state";
        EXPECT_FALSE(saved.reachable.front()) << "the smallest int counts as a state";
      }
    }
  }
  EXPECT_GT(classes, 40U);
}

// Launches on a store in which every saved item holds the round-th probe.
std::unique_ptr<test::TestWorld> Launch(const std::vector<SavedItem>& items, std::size_t round) {
  auto t = std::make_unique<test::TestWorld>();
  for (const SavedItem& saved : items) {
    t->store.SetInt(saved.key, Probes()[round]);
  }
  EXPECT_TRUE(t->Load("mainScene")) << t->loadError;
  return t;
}

TEST_F(ReachableStatesTest, AReachableSavedStateLoadsAndAnyOtherGivesWayToAReachableOneThatIsSaved) {
  for (std::size_t round = 0; round < Probes().size(); ++round) {
    const int v = Probes()[round];
    std::unique_ptr<test::TestWorld> t = Launch(items, round);
    for (const SavedItem& saved : items) {
      SCOPED_TRACE(saved.type + " " + saved.key + " saved as " + std::to_string(v));
      const EnvItem* item = ItemWithKey(t->world(), saved.type, saved.key);
      ASSERT_NE(item, nullptr);
      const std::vector<std::string> errors = ErrorsAbout(t->log, saved.key);
      if (saved.reachable[round]) {
        EXPECT_EQ(item->state, v);
        EXPECT_TRUE(errors.empty()) << errors.front();
      } else {
        // The scene's state, or the one the rest of the save says the item's story reached.
        EXPECT_NE(item->state, v);
        EXPECT_TRUE(item->state == saved.sceneState || item->CanReachState(item->state)) << item->state;
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0].rfind(saved.key + " " + std::to_string(v) + " ", 0), 0U) << errors[0];
      }
      EXPECT_EQ(item->StoreState, item->state);
      EXPECT_EQ(t->store.GetInt(saved.key, -99), item->state);
    }
    // The room goes on from these states without a fault.
    t->Frames(2);
  }
}

// The window's sky is a plain item the bat's flight steps twice: saved at the
// largest int, it would be stepped past the end of int.
TEST(ReachableStatesBatTest, TheSkyAtTheLargestIntGivesWayBeforeTheBatFlies) {
  test::TestWorld t;
  t.store.SetInt("north|wall|moon", 1);  // solved, and a quit before the bat's flight ended
  t.store.SetInt("north|wall|bat", 0);
  t.store.SetInt("north|wall|batsky", kMax);
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  EXPECT_EQ(ErrorsAbout(t.log, "north|wall|batsky").size(), 1U);
  t.Wait(12.0);
  EXPECT_EQ(t.store.GetInt("north|wall|bat"), 2);
  EXPECT_EQ(t.store.GetInt("north|wall|batsky"), 2);
  EXPECT_EQ(t.store.GetInt("north|wall|batwing"), 1);
}

}  // namespace
}  // namespace er
