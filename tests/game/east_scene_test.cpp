// Checks of the shipped east wall that no fixture can make: the clues drawn
// on the wall agree with what the scene's puzzles accept, and nothing of the
// wall lies under the arrow buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/east/spiders.hpp"
#include "game/room/bag.hpp"
#include "game/room/room.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

constexpr const char* kEast = "Canvas/room/content/east";

// A target lies key gaps from the origin along the spider's axis: with origin 100, gap 50 and key
// 2 it is 200. The web must sit there and share the spider's other coordinate, so that it lies on
// the line the spider moves along. Both hang below the same group, which is why their local
// positions can be compared directly.
TEST(EastScene, EachSpidersWebMarksItsTargetAndNoSpiderStartsThere) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  for (int k = 1; k <= 3; ++k) {
    const std::string group = std::string(kEast) + "/wall/spiders/";
    GameObject* spider = t->FindByPath(group + "spider" + std::to_string(k));
    GameObject* web = t->FindByPath(group + "web" + std::to_string(k));
    ASSERT_TRUE(spider != nullptr && web != nullptr) << k;
    const auto* s = spider->Get<EastSpider>();
    ASSERT_NE(s, nullptr);
    SCOPED_TRACE(spider->name);
    EXPECT_NE(s->positionState, s->key);
    const bool vertical = s->axial == "y";
    const float target = s->origin + static_cast<float>((vertical ? s->gapy : s->gapx) * s->key);
    EXPECT_FLOAT_EQ(vertical ? web->localPosition.y : web->localPosition.x, target);
    EXPECT_FLOAT_EQ(vertical ? web->localPosition.x : web->localPosition.y,
                    vertical ? spider->localPosition.x : spider->localPosition.y);
  }
}

// The arrows' circles in wall coordinates (from the middle of the wall, y up).
struct Circle {
  const char* name;
  float x;
  float y;
};
constexpr Circle kArrows[] = {{"up", 0, 450}, {"down", 0, -450}, {"left", -740, 0}, {"right", 740, 0}};
constexpr float kArrowRadius = 80;

TEST(EastScene, NothingOnTheWallSitsUnderAnArrow) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  GameObject* view = t->FindByPath(kEast);
  GameObject* wall = t->FindByPath(std::string(kEast) + "/wall");
  ASSERT_TRUE(view != nullptr && wall != nullptr);
  // World rectangles less this origin are in the wall coordinates that kArrows uses.
  const Vec3 origin = view->WorldPosition();
  // Every place a spider can reach counts, not only where it starts.
  auto check = [&](const GameObject& o, Rect r) {
    for (const Circle& a : kArrows) {
      // Clamping the arrow's centre to the rectangle gives the rectangle's nearest point. For one
      // spanning x -700 to -600 and y -50 to 50, the left arrow at (-740, 0) gets (-700, 0), a
      // distance of 40, which fails against the radius of 80. A centre inside the rectangle gives
      // 0.
      const float nx = std::clamp(a.x, r.left - origin.x, r.right - origin.x);
      const float ny = std::clamp(a.y, r.bottom - origin.y, r.top - origin.y);
      EXPECT_GT(std::hypot(nx - a.x, ny - a.y), kArrowRadius) << o.name << " under the " << a.name << " arrow";
    }
  };
  ForEachDepthFirst(*wall, [&](GameObject& o) {
    if (&o == wall || !o.image || !o.ActiveInHierarchy()) {
      return;
    }
    Rect r = o.WorldRect();
    const GameObject* mover = o.Parent();
    // A spider's picture is a child of the object that moves, so the spider is looked up on the
    // parent.
    if (const auto* s = mover != nullptr ? mover->Get<EastSpider>() : nullptr) {
      // Stretches the rectangle over places 0 to 2. With origin 100, gap 50 and the spider at 150,
      // from is -50 and span is 100: the low edge moves back one gap to place 0, the high edge
      // forward one gap to place 2. This counts on gaps that are not negative.
      const float span = static_cast<float>((s->axial == "y" ? s->gapy : s->gapx) * 2);
      const float from = s->origin - (s->axial == "y" ? mover->localPosition.y : mover->localPosition.x);
      if (s->axial == "y") {
        r.bottom += from;
        r.top += from + span;
      } else {
        r.left += from;
        r.right += from + span;
      }
    }
    check(o, r);
  });
}

// The real scene from the start screen to the east wall, on a seeded save.
GameObject* EnterEast(test::TestWorld& t) {
  // Saved values have to be in the store before the scene loads. The result is the object with the
  // DirControl, or null when the load fails or an object is not found, so callers must check it.
  t.store.SetInt("startvideo", 1);
  if (!t.Load("mainScene")) {
    return nullptr;
  }
  t.Wait(0.5);
  GameObject* enter = t->FindByPath("Canvas/start/content/enter");
  GameObject* arrows = t->FindByPath("Canvas/DirControl");
  GameObject* east = t->FindByPath(kEast);
  if (enter == nullptr || arrows == nullptr || east == nullptr) {
    return nullptr;
  }
  t.Tap(*enter);
  t.Wait(3);
  arrows->Get<DirControl>()->ChangeScene(east);
  t.Wait(1);
  return arrows;
}

TEST(EastScene, ACloseUpEnteredWhileTheCoralGrowsLeavesTheBoxTappable) {
  test::TestWorld t;
  for (const char* part : {"ash", "seed1", "seed2"}) {
    t.store.SetInt(std::string("east|wall|floor|seedbox|") + part, std::string(part) == "ash" ? 3 : 1);
  }
  t.store.SetString("bag", "potion1");
  GameObject* arrows = EnterEast(t);
  ASSERT_NE(arrows, nullptr) << t.loadError;
  GameObject* box = t->FindByPath(std::string(kEast) + "/wall/floor/seedbox");
  GameObject* candle = t->FindByPath(std::string(kEast) + "/wall/candle");
  GameObject* potion = t->FindByPath("Canvas/panel/Scroll View/bag/potion1");
  ASSERT_TRUE(box != nullptr && candle != nullptr && potion != nullptr);
  // The potion has to be selected before the box is tapped, since that tap is what uses it.
  potion->Get<BagItem>()->OnSelected();
  t.Tap(*box);
  // If the growth had not begun, the rest of the test would pass through the close-up without
  // proving anything.
  ASSERT_FALSE(box->image->clickable);  // growing
  t.Tap(*candle);                       // into the candle's close-up at once
  t.Wait(1.5);
  arrows->Get<DirControl>()->OnDown();
  t.Wait(1);
  EXPECT_TRUE(box->image->clickable);
  t.Tap(*box);
  t.Wait(0.5);
  // The exact match also shows that potion1 has left the bag.
  EXPECT_EQ(t.store.GetString("bag", ""), "coral");
}

}  // namespace
}  // namespace er
