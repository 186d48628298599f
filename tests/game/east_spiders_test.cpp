#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/east/spiders.hpp"
#include "game/shell/badges.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped east wall's spiders (one on a horizontal thread, the others on
// vertical ones), the badge notice, and the stick.
class EastSpidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.store.SetString("bag", "");  // without the book a new game starts with
    Launch();
  }

  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("east");
    stickEntry = &rig->Entry("stick");
    badgeObject = &rig->At("Canvas/badge");
    badges = badgeObject->Get<BadgeControl>();
    ASSERT_NE(badges, nullptr);
    for (const auto& o : rig->View("east", "wall/spiders").Children()) {
      if (auto* s = o->Get<EastSpider>()) {
        spiders.push_back(s);
        (s->axial == "y" ? tall : wide) = s;
      }
    }
    ASSERT_TRUE(tall != nullptr && wide != nullptr);
    stickObject = &rig->Takeable("east", "wall/floor/stick");
    stick = stickObject->Get<EastStick>();
    ASSERT_NE(stick, nullptr);
    nouse = &rig->At("Canvas/room/nouse");
  }

  void TapSpider(EastSpider* s) { t.Tap(*s->gameObject().Child("img")); }
  // Where a spider sits at place p: places lie a gap apart from where the scene put it.
  static float Place(const EastSpider* s, int p) {
    return s->origin + static_cast<float>((s->axial == "y" ? s->gapy : s->gapx) * p);
  }
  // Taps that bring a spider from its place to its target.
  static int TapsToTarget(const EastSpider* s) { return (s->key - s->positionState + 3) % 3; }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* stickEntry = nullptr;
  GameObject* badgeObject = nullptr;
  BadgeControl* badges = nullptr;
  std::vector<EastSpider*> spiders;
  EastSpider* tall = nullptr;
  EastSpider* wide = nullptr;
  GameObject* stickObject = nullptr;
  EastStick* stick = nullptr;
  GameObject* nouse = nullptr;
};

TEST_F(EastSpidersTest, EachSpiderStartsAtItsPlaceAndThreeTapsBringItBack) {
  const int start = tall->positionState;
  const Vec3 at = tall->gameObject().localPosition;
  EXPECT_FLOAT_EQ(at.y, Place(tall, start));
  EXPECT_FLOAT_EQ(wide->gameObject().localPosition.x, Place(wide, wide->positionState));
  for (int k = 1; k <= 3; ++k) {
    TapSpider(tall);
    EXPECT_EQ(tall->state, 1);
    t.Wait(1.5);
    EXPECT_EQ(tall->state, 0);
    EXPECT_FLOAT_EQ(tall->gameObject().localPosition.y, Place(tall, (start + k) % 3));
    EXPECT_FLOAT_EQ(tall->gameObject().localPosition.x, at.x);
  }
  EXPECT_EQ(tall->positionState, start);
  EXPECT_EQ(t.SoundCount("spider"), 3);
}

TEST_F(EastSpidersTest, ASpiderTappedWhileItWrigglesIgnoresTheTap) {
  const int start = tall->positionState;
  TapSpider(tall);
  t.Wait(0.4);
  TapSpider(tall);
  t.Wait(2);
  EXPECT_EQ(tall->positionState, (start + 1) % 3);
  EXPECT_EQ(t.SoundCount("spider"), 1);
  EXPECT_EQ(tall->gameObject().Child("img")->image->picture, "east/spider.svg");
}

TEST_F(EastSpidersTest, TheGroupAtItsTargetsGrantsBadgeTwoOnceWhenTheLastMoveEnds) {
  // Every spider but the last to its target, then the last but one move.
  EastSpider* last = spiders.back();
  ASSERT_GT(TapsToTarget(last), 0);
  for (EastSpider* s : spiders) {
    for (int n = TapsToTarget(s) - (s == last ? 1 : 0); n > 0; --n) {
      TapSpider(s);
      t.Wait(1.5);
    }
  }
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);
  TapSpider(last);  // the whole group at its targets
  t.Wait(0.5);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);  // not before the move ends
  t.Wait(1.0);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 1);
  EXPECT_EQ(t.SoundCount("badge"), 1);
  badges->OnClick();
  for (int i = 0; i < 3; ++i) {  // round again to the targets
    TapSpider(last);
    t.Wait(1.5);
  }
  EXPECT_EQ(t.SoundCount("badge"), 1);
  EXPECT_EQ(badgeObject->image->color.a, 0);
}

TEST_F(EastSpidersTest, AGroupThatStartsAtItsTargetsEarnsNothingUntilAMoveEnds) {
  for (EastSpider* s : spiders) {
    s->positionState = s->key;
  }
  t.Wait(1.0);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);
}

TEST_F(EastSpidersTest, TheStickGoesIntoTheBagOnceAndStaysOffTheWall) {
  t.Tap(*stickObject);
  t.Tap(*stickObject);
  t.Wait(0.5);
  EXPECT_EQ(rig->Saved(), "stick");
  EXPECT_EQ(t.store.GetInt("east|wall|floor|stick", -1), 1);
  EXPECT_EQ(stickObject->Parent(), nouse);
  t.Restart();
  spiders.clear();
  Launch();
  t.Wait(0.5);
  EXPECT_EQ(stickObject->Parent(), nouse);
  EXPECT_EQ(rig->Saved(), "stick");
}

}  // namespace
}  // namespace er
