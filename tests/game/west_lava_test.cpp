#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/west/lava.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped west wall's lava with its pour, hint and failure effect, and
// four flasks mix1 to mix4, on a recipe each test chooses (set on the
// scene's basin before it starts).
class LavaTest : public ::testing::Test {
 protected:
  void Launch(const std::string& recipe) {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("west", [this, &recipe] {
      if (auto* basin = rig->View("west", "wall/lava/basin").Get<WestLava>()) {
        basin->password = recipe;
      }
    });
    reward = &rig->Entry("lava");
    lavaObject = &rig->View("west", "wall/lava/basin");
    lava = lavaObject->Get<WestLava>();
    ASSERT_TRUE(lava != nullptr && lava->pour && lava->wrong && lava->color);
    pourObject = lava->pour.get();
    wrongObject = lava->wrong.get();
    colorObject = lava->color.get();
    hint = colorObject->Get<EnvItem>();
    ASSERT_NE(hint, nullptr);
    mixes.clear();
    for (const ObjRef& m : lava->list) {
      mixes.push_back(m ? m->Get<WestMix>() : nullptr);
      ASSERT_NE(mixes.back(), nullptr);
    }
    // The flasks take taps in the lava's close-up.
    t.Tap(rig->View("west", "wall/lavaview"));
    t.Wait(0.5);
  }

  void Relaunch(const std::string& recipe) {
    t.Restart();
    Launch(recipe);
  }

  void Pour(int digit) { t.Tap(mixes[static_cast<std::size_t>(digit - 1)]->gameObject()); }
  // A pour and everything up to the next hint.
  void PourAndSettle(int digit) {
    Pour(digit);
    t.Wait(2.6);
  }
  [[nodiscard]] bool MixesTappable() const {
    for (const WestMix* m : mixes) {
      if (!m->gameObject().image->clickable) {
        return false;
      }
    }
    return true;
  }
  [[nodiscard]] int Saved(const std::string& name) const { return t.store.GetInt("west|wall|lava|" + name, -1); }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* reward = nullptr;
  GameObject* lavaObject = nullptr;
  GameObject* pourObject = nullptr;
  GameObject* wrongObject = nullptr;
  GameObject* colorObject = nullptr;
  WestLava* lava = nullptr;
  EnvItem* hint = nullptr;
  std::vector<WestMix*> mixes;
};

TEST_F(LavaTest, HintFollowsTheRecipeAndTheLastPourSolvesIt) {
  Launch("2413");
  EXPECT_EQ(hint->state, 2);
  Pour(2);
  EXPECT_EQ(mixes[1]->state, 1);
  EXPECT_EQ(pourObject->Get<EnvItem>()->state, 2);
  EXPECT_EQ(Saved("pour"), 2);
  EXPECT_FALSE(MixesTappable());
  t.Wait(2.1);
  // The pour is over and judged; the next hint waits half a second more.
  EXPECT_EQ(t.SoundCount("pour"), 2);
  EXPECT_EQ(Saved("pour"), 0);
  EXPECT_EQ(mixes[1]->state, 0);
  EXPECT_EQ(hint->state, 2);
  EXPECT_FALSE(MixesTappable());
  t.Wait(0.5);
  EXPECT_EQ(hint->state, 4);
  EXPECT_TRUE(MixesTappable());
  EXPECT_EQ(lava->input, "2");

  PourAndSettle(4);
  PourAndSettle(1);
  EXPECT_EQ(hint->state, 3);
  Pour(3);
  t.Wait(2.2);
  EXPECT_TRUE(t.Sounded("lavaright"));
  EXPECT_EQ(lava->state, 2);
  EXPECT_EQ(Saved("basin"), 2);
  EXPECT_EQ(hint->state, 0);
  for (int d = 1; d <= 4; ++d) {
    EXPECT_EQ(Saved("mix" + std::to_string(d)), 2) << d;
  }
  EXPECT_TRUE(lavaObject->image->clickable);

  // Locked flasks stay locked whatever is tapped.
  t.Wait(1.0);
  EXPECT_FALSE(MixesTappable());
  for (int d = 1; d <= 4; ++d) {
    Pour(d);
  }
  t.Wait(2.5);
  // The last pour's closing sound gives way to "lavaright" in the same instant.
  EXPECT_EQ(t.SoundCount("pour"), 7);

  t.Tap(*lavaObject);
  t.Wait(0.5);
  EXPECT_EQ(lava->state, 3);
  EXPECT_EQ(Saved("basin"), 3);
  EXPECT_TRUE(rig->InBag(*reward));
  EXPECT_FALSE(lavaObject->image->clickable);
}

// A one-digit recipe is whole at its first right pour; a wrong first digit fails.
TEST_F(LavaTest, OneDigitRecipe) {
  struct Case {
    int poured;
    int lavaAfter;
  };
  for (const Case c : {Case{3, 2}, Case{1, 1}}) {
    SCOPED_TRACE(c.poured);
    t.store.DeleteAll();
    Relaunch("3");
    Pour(c.poured);
    t.Wait(2.1);
    EXPECT_EQ(lava->state, c.lavaAfter);
    EXPECT_EQ(Saved("basin"), c.lavaAfter == 2 ? 2 : 0);
  }
}

TEST_F(LavaTest, WrongColourAtTheLastStepStartsOver) {
  Launch("2413");
  PourAndSettle(2);
  PourAndSettle(4);
  PourAndSettle(1);
  Pour(4);
  t.Wait(2.05);
  EXPECT_TRUE(t.Sounded("lavawrong"));
  EXPECT_FALSE(t.Sounded("lavaright"));
  EXPECT_EQ(lava->state, 1);
  EXPECT_EQ(Saved("basin"), 0);
  EXPECT_EQ(lava->input, "");
  EXPECT_EQ(hint->state, 0);
  EXPECT_EQ(wrongObject->Get<EnvItem>()->state, 1);
  // The effect plays its frames once and goes quiet while the pause runs.
  t.Wait(1.2);
  EXPECT_EQ(wrongObject->Get<EnvItem>()->state, 0);
  EXPECT_EQ(lava->state, 1);
  EXPECT_FALSE(MixesTappable());
  // Tapping during the pause does nothing at all.
  Pour(2);
  EXPECT_EQ(mixes[1]->state, 0);
  EXPECT_EQ(lava->input, "");
  t.Wait(1.0);
  EXPECT_EQ(lava->state, 0);
  EXPECT_EQ(hint->state, 2);
  EXPECT_TRUE(MixesTappable());

  // Everything again from the first colour.
  for (int d : {2, 4, 1, 3}) {
    PourAndSettle(d);
  }
  EXPECT_EQ(lava->state, 2);
}

TEST_F(LavaTest, FlasksTakeNoTapsDuringAPour) {
  Launch("2413");
  Pour(2);
  t.Wait(1.0);
  Pour(4);
  Pour(2);
  EXPECT_EQ(mixes[3]->state, 0);
  EXPECT_EQ(t.SoundCount("pour"), 1);
  t.Wait(1.0);
  EXPECT_EQ(lava->input, "2");
  // Between the end of the pour and the next hint the flasks still sleep.
  Pour(4);
  EXPECT_EQ(lava->input, "2");
  t.Wait(0.5);
  Pour(4);
  EXPECT_EQ(lava->input, "24");
}

TEST_F(LavaTest, RestartBeginsAFreshAttemptAndReplaysAnUnfinishedPour) {
  Launch("2413");
  PourAndSettle(2);
  Pour(4);
  t.Wait(1.0);
  Relaunch("2413");
  EXPECT_EQ(lava->input, "");
  EXPECT_EQ(hint->state, 2);
  EXPECT_EQ(lava->state, 0);
  // The pour picture still holds the colour that was pouring.
  EXPECT_EQ(pourObject->Get<EnvItem>()->state, 4);
  t.Wait(1.0);
  EXPECT_EQ(pourObject->image->picture, test::LastPicture(*pourObject, 4));
  PourAndSettle(2);
  EXPECT_EQ(Saved("pour"), 0);
  EXPECT_EQ(hint->state, 4);
}

TEST_F(LavaTest, RestartAfterTheRecipeKeepsFlasksLockedAndTheRewardWaiting) {
  Launch("24");
  PourAndSettle(2);
  PourAndSettle(4);
  ASSERT_EQ(lava->state, 2);
  Relaunch("24");
  EXPECT_EQ(lava->state, 2);
  EXPECT_EQ(hint->state, 0);
  EXPECT_TRUE(lavaObject->image->clickable);
  for (WestMix* m : mixes) {
    EXPECT_EQ(m->state, 2);
  }
  Pour(1);
  t.Wait(2.5);
  EXPECT_FALSE(t.Sounded("pour"));
  t.Tap(*lavaObject);
  EXPECT_TRUE(rig->InBag(*reward));
  Relaunch("24");
  EXPECT_EQ(lava->state, 3);
  EXPECT_FALSE(lavaObject->image->clickable);
  EXPECT_EQ(hint->state, 0);
}

}  // namespace
}  // namespace er
