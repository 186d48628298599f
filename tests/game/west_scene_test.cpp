/*
 * Checks by geometry alone that the arrows and the lamp leave the shipped west wall's objects
 * free. The fixture loads the main scene, puts the west view in its shown place and records the
 * arrows as circles. The tests then compare these with the objects' world rectangles, on the whole
 * wall and inside three close-ups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/paths.hpp"
#include "game/room/env_item.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

constexpr const char* kWall = "Canvas/room/content/west/wall";

struct Arrow {
  std::string name;
  Vec2 centre;
  float radius;
};

// Measures from the centre to the nearest point of the rectangle. With radius 80 at (0, 0) and a
// rectangle whose nearest corner is (60, 60), 7200 is not below 6400, so it is clear; merely
// touching is clear too.
bool Covers(const Arrow& a, const Rect& r) {
  const float nx = std::clamp(a.centre.x, r.left, r.right);
  const float ny = std::clamp(a.centre.y, r.bottom, r.top);
  const float dx = nx - a.centre.x;
  const float dy = ny - a.centre.y;
  return dx * dx + dy * dy < a.radius * a.radius;
}

// Every object of the shipped west wall that takes taps or carries a puzzle.
std::vector<GameObject*> WallObjects(GameObject& wall) {
  std::vector<GameObject*> found;
  ForEachDepthFirst(wall, [&](GameObject& o) {
    if (&o == &wall || !o.ActiveInHierarchy() || o.size.x <= 0 || o.size.y <= 0) {
      return;
    }
    // An EnvItem counts even when its picture takes no taps.
    if ((o.image && o.image->clickable) || o.Get<EnvItem>() != nullptr) {
      found.push_back(&o);
    }
  });
  return found;
}

// The west wall shown as a player sees it, with its arrows where the scene puts them.
class WestSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    t.Frames(1);
    // The room is not entered through the start screen here, so the view is placed by hand.
    t->FindByPath("Canvas/room/content/west")->localPosition = {340, 0, 0};
    wall = t->FindByPath(kWall);
    ASSERT_NE(wall, nullptr);
    for (const char* name : {"up", "down", "left", "right"}) {
      GameObject* a = t->FindByPath(std::string("Canvas/DirControl/") + name);
      ASSERT_NE(a, nullptr) << name;
      const Rect r = a->WorldRect();
      // Half the width is the radius; the height is not considered.
      arrows.push_back({name, r.Centre(), (r.right - r.left) / 2});
    }
  }

  test::TestWorld t;
  GameObject* wall = nullptr;
  std::vector<Arrow> arrows;
};

TEST_F(WestSceneTest, NoPuzzleObjectSitsUnderAnArrowOrTheLamp) {
  const Rect lamp = t->FindByPath(std::string(kWall) + "/lamp")->WorldRect();
  for (GameObject* o : WallObjects(*wall)) {
    const Rect r = o->WorldRect();
    for (const Arrow& a : arrows) {
      EXPECT_FALSE(Covers(a, r)) << o->name << " lies under the " << a.name << " arrow";
    }
    if (o->name != "lamp") {
      // Rectangles that only share an edge count as apart.
      const bool apart = r.right <= lamp.left || r.left >= lamp.right || r.top <= lamp.bottom || r.bottom >= lamp.top;
      EXPECT_TRUE(apart) << o->name << " overlaps the lamp";
    }
  }
}

// In a close-up only the down arrow shows; nothing tappable may lie under it.
TEST_F(WestSceneTest, CloseUpsKeepTheirObjectsClearOfTheDownArrow) {
  // Index 1 relies on the order of names in SetUp.
  const Arrow& down = arrows[1];
  for (const char* zoomPath : {"/lavaview", "/westbox/boxview", "/niche/nicheview"}) {
    SCOPED_TRACE(zoomPath);
    auto* zoom = t->FindByPath(std::string(kWall) + zoomPath)->Get<ViewScale>();
    ASSERT_NE(zoom, nullptr);
    zoom->Excute(true);
    // Gathered anew after zooming, so it holds what is active in this close-up.
    for (GameObject* o : WallObjects(*wall)) {
      if (o->image && o->image->clickable) {
        EXPECT_FALSE(Covers(down, o->WorldRect())) << o->name;
      }
    }
    // Zooms out again so that the next close-up starts from the whole wall.
    zoom->Excute(false);
  }
}

}  // namespace
}  // namespace er
