#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/east/spiders.hpp"
#include "game/room/image_animation.hpp"
#include "game/shell/badges.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// Two spiders, one on a vertical thread and one on a horizontal one, the
// badge notice, and the stick.
class EastSpidersTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    stickEntry = &bags->Entry("stick");
    rig->audio->sfxSounds.push_back({"spider", {"spider.ogg"}});
    rig->audio->sfxSounds.push_back({"badge", {"badge.ogg"}});
    badgeObject = &AddPicture(*rig->canvas, "badge", {0, 0, 0}, {2340, 1080});
    badges = &t.Add<BadgeControl>(*badgeObject);

    GameObject& wall = rig->views["east"]->AddChild("wall");
    wall.size = {1660, 1080};
    struct Made {
      const char* name;
      const char* axis;
      Vec3 at;
      int start;
      int key;
    };
    const Made made[] = {{"tall", "y", {-500, 100, 0}, 0, 2}, {"wide", "x", {0, -100, 0}, 1, 0}};
    for (const Made& m : made) {
      GameObject& o = wall.AddChild(m.name);
      o.localPosition = m.at;
      o.size = {120, 120};
      GameObject& picture = AddPicture(o, "picture", {0, 0, 0}, {120, 120}, true);
      t.Add<EnvItem>(picture);
      auto& frames = t.Add<EnvItemImage>(picture);
      frames.ImageList = {{"rest.svg"}, {"wriggle1.svg"}, {"wriggle2.svg"}};
      frames.ImageIndexList = {0, 2};
      BindClick(picture, o, "EastSpider", "Excute");
      EastSpider& s = t.Add<EastSpider>(o);
      s.axial = m.axis;
      s.positionState = m.start;
      s.key = m.key;
      s.gapy = 100;
      s.gapx = 200;
      s.spider = &picture;
      s.badge = badgeObject;
      spiders.push_back(&s);
    }
    for (EastSpider* s : spiders) {
      for (EastSpider* other : spiders) {
        if (other != s) {
          s->spiderList.emplace_back(&other->gameObject());
        }
      }
    }
    stickObject = &AddPicture(wall, "stick", {300, -400, 0}, {200, 40}, true);
    stick = &t.Add<EastStick>(*stickObject);
    stick->stick = stickEntry;
    stick->bag = bags->bagObject;
    BindClick(*stickObject, *stickObject, "EastStick", "OnClick");
    rig->Wake();
    rig->Enter();
    rig->GoTo("east");
  }

  void TapSpider(std::size_t i) { t.Tap(*spiders[i]->gameObject().Child("picture")); }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* stickEntry = nullptr;
  GameObject* badgeObject = nullptr;
  BadgeControl* badges = nullptr;
  std::vector<EastSpider*> spiders;
  GameObject* stickObject = nullptr;
  EastStick* stick = nullptr;
};

TEST_F(EastSpidersTest, EachSpiderStartsAtItsPlaceAndThreeTapsBringItBack) {
  EXPECT_FLOAT_EQ(spiders[0]->gameObject().localPosition.y, 100);
  EXPECT_FLOAT_EQ(spiders[1]->gameObject().localPosition.x, 200);  // place 1, 200 from where the scene put it
  EXPECT_FLOAT_EQ(spiders[1]->gameObject().localPosition.y, -100);
  const float expectedY[] = {200, 300, 100};
  for (float y : expectedY) {
    TapSpider(0);
    EXPECT_EQ(spiders[0]->state, 1);
    t.Wait(1.5);
    EXPECT_EQ(spiders[0]->state, 0);
    EXPECT_FLOAT_EQ(spiders[0]->gameObject().localPosition.y, y);
    EXPECT_FLOAT_EQ(spiders[0]->gameObject().localPosition.x, -500);
  }
  EXPECT_EQ(spiders[0]->positionState, 0);
  EXPECT_EQ(t.SoundCount("spider"), 3);
}

TEST_F(EastSpidersTest, ASpiderTappedWhileItWrigglesIgnoresTheTap) {
  TapSpider(0);
  t.Wait(0.4);
  TapSpider(0);
  t.Wait(2);
  EXPECT_EQ(spiders[0]->positionState, 1);
  EXPECT_EQ(t.SoundCount("spider"), 1);
  EXPECT_EQ(spiders[0]->gameObject().Child("picture")->image->picture, "rest.svg");
}

TEST_F(EastSpidersTest, TheGroupAtItsTargetsGrantsBadgeTwoOnceWhenTheLastMoveEnds) {
  TapSpider(1);  // 1 -> 2
  t.Wait(1.5);
  TapSpider(1);  // 2 -> 0: at its target
  t.Wait(1.5);
  TapSpider(0);  // 0 -> 1
  t.Wait(1.5);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);
  TapSpider(0);  // 1 -> 2: the whole group at its targets
  t.Wait(0.5);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);  // not before the move ends
  t.Wait(1.0);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 1);
  EXPECT_EQ(t.SoundCount("badge"), 1);
  badges->OnClick();
  for (int i = 0; i < 3; ++i) {  // round again to the targets
    TapSpider(0);
    t.Wait(1.5);
  }
  EXPECT_EQ(t.SoundCount("badge"), 1);
  EXPECT_EQ(badgeObject->image->color.a, 0);
}

TEST_F(EastSpidersTest, AGroupThatStartsAtItsTargetsEarnsNothingUntilAMoveEnds) {
  spiders[0]->positionState = 2;
  spiders[1]->positionState = 0;
  t.Wait(1.0);
  EXPECT_EQ(t.store.GetInt("badge2", 0), 0);
}

TEST_F(EastSpidersTest, TheStickGoesIntoTheBagOnceAndStaysOffTheWall) {
  t.Tap(*stickObject);
  t.Tap(*stickObject);
  t.Wait(0.5);
  EXPECT_EQ(bags->Saved(), "stick");
  EXPECT_EQ(t.store.GetInt("east|wall|stick", -1), 1);
  EXPECT_EQ(stickObject->Parent(), rig->nouse);
  t.Restart();
  spiders.clear();
  Launch();
  t.Wait(0.5);
  EXPECT_EQ(stickObject->Parent(), rig->nouse);
  EXPECT_EQ(bags->Saved(), "stick");
}

}  // namespace
}  // namespace er
