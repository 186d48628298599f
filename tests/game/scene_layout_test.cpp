// The room as a player meets it: on every view, the arrows that the view
// shows leave every object that can be tapped uncovered, reach and all.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/room/room.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "[" << r.left << ", " << r.bottom << ", " << r.right << ", " << r.top << "]";
  return out.str();
}

TEST(SceneLayout, NoArrowCoversAnObjectThatCanBeTapped) {
  test::TestWorld t;
  t.store.SetInt("startvideo", 1);
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  GameObject* content = t->FindByPath("Canvas/room/content");
  GameObject* arrows = t->FindByPath("Canvas/DirControl");
  ASSERT_NE(content, nullptr);
  ASSERT_NE(arrows, nullptr);
  const auto* control = arrows->Get<DirControl>();
  ASSERT_NE(control, nullptr);

  int views = 0;
  for (const auto& child : content->Children()) {
    GameObject& view = *child;
    const Room* room = view.Get<Room>();
    if (room == nullptr) {
      continue;
    }
    ++views;
    SCOPED_TRACE(view.name);
    // Shown as the player sees it.
    const Vec3 hidden = view.localPosition;
    view.localPosition = {340, 0, 0};
    struct Arrow {
      const ObjRef& neighbour;
      const ObjRef& arrow;
    };
    const Arrow shown[] = {{room->upScene, control->arrowUp},
                           {room->downScene, control->arrowDown},
                           {room->leftScene, control->arrowLeft},
                           {room->rightScene, control->arrowRight}};
    for (const Arrow& a : shown) {
      if (!a.neighbour || !a.arrow) {
        continue;
      }
      const Rect arrowRect = a.arrow->WorldRect();
      ForEachDepthFirst(view, [&](GameObject& o) {
        if (!o.ActiveInHierarchy() || !o.image || !o.image->clickable || o.image->color.a <= 0.0F || &o == &view) {
          return;
        }
        // The wall's own backdrop lies under everything.
        const Rect r = o.HitRect();
        if (r.right - r.left >= 1600 && r.top - r.bottom >= 1000) {
          return;
        }
        EXPECT_FALSE(Overlap(r, arrowRect)) << o.name << " " << Describe(r) << " lies under the arrow "
                                            << a.arrow->name << " " << Describe(arrowRect);
      });
    }
    view.localPosition = hidden;
  }
  EXPECT_GE(views, 5);
}

}  // namespace
}  // namespace er
