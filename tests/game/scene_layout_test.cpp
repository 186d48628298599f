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
        EXPECT_FALSE(Overlap(r, arrowRect))
            << o.name << " " << Describe(r) << " lies under the arrow " << a.arrow->name << " " << Describe(arrowRect);
      });
    }
    view.localPosition = hidden;
  }
  EXPECT_GE(views, 5);
}

// The help's buttons sit on the bag panel beside the gear: clear of each
// other, of the bag's entries, of every arrow and of the room's views.
TEST(SceneLayout, TheHelpButtonsLieClearOfTheBagTheArrowsAndTheRoom) {
  test::TestWorld t;
  t.store.SetInt("startvideo", 1);
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  const char* const buttons[] = {"Canvas/help/lantern", "Canvas/help/notebook", "Canvas/settings"};
  const char* const others[] = {"Canvas/panel/Scroll View", "Canvas/DirControl/up", "Canvas/DirControl/down",
                                "Canvas/DirControl/left", "Canvas/DirControl/right"};
  // Where a view stands when shown.
  const Rect view{340 - 830, -540, 340 + 830, 540};
  for (const char* b : buttons) {
    GameObject* button = t->FindByPath(b);
    ASSERT_NE(button, nullptr) << b;
    const Rect r = button->HitRect();
    for (const char* o : others) {
      GameObject* other = t->FindByPath(o);
      ASSERT_NE(other, nullptr) << o;
      EXPECT_FALSE(Overlap(r, other->HitRect())) << b << " " << Describe(r) << " overlaps " << o;
    }
    EXPECT_FALSE(Overlap(r, view)) << b << " " << Describe(r) << " lies on the room";
    for (const char* c : buttons) {
      if (c != b) {
        EXPECT_FALSE(Overlap(r, t->FindByPath(c)->HitRect())) << b << " overlaps " << c;
      }
    }
  }
}

}  // namespace
}  // namespace er
