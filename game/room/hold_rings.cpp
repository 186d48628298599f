/*
 * Lays a copy of one ring over each object that a tap would set going while a long press lasts,
 * and hides the copies afterwards. Update asks the session for the press every frame and passes
 * what Tappable finds to ShowRings, which keeps its copies for the next press. The list of marked
 * objects doubles as the sign that rings are still showing, so hiding is not repeated on idle
 * frames.
 */
#include "game/room/hold_rings.hpp"

#include <algorithm>

#include "engine/input/pointer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(HoldRings) {}

namespace {

// A backdrop (a whole wall or close-up) lies under everything: not a thing to tap.
constexpr float kBackdropWidth = 1600.0F;
constexpr float kBackdropHeight = 1000.0F;

}  // namespace

void HoldRings::Fields(FieldVisitor& v) {
  v("control", control);
  v("ring", ring);
  v("hold", hold);
  v("marked", marked);
}

void HoldRings::Start() {
  world().SetLongPress(hold);
  if (ring) {
    ring->SetActive(false);
  }
}

std::vector<GameObject*> HoldRings::Tappable() const {
  std::vector<GameObject*> found;
  const DirControl* dir = control ? control->Get<DirControl>() : nullptr;
  if (dir == nullptr) {
    return found;
  }
  std::vector<GameObject*> roots;
  if (GameObject* view = dir->currentScene.get()) {
    roots.push_back(view);
  }
  for (const ObjRef* arrow : {&dir->arrowUp, &dir->arrowRight, &dir->arrowDown, &dir->arrowLeft}) {
    if (GameObject* a = arrow->get()) {
      roots.push_back(a);
    }
  }
  std::vector<GameObject*> handlers;
  for (GameObject* root : roots) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      if (!o.ActiveInHierarchy() || !o.image || !o.image->clickable) {
        return;
      }
      const Rect r = o.HitRect();
      // Both sides must reach the limit: a strip 1600 wide but 200 high can still get a ring.
      if (r.right - r.left >= kBackdropWidth && r.top - r.bottom >= kBackdropHeight) {
        return;
      }
      const Vec2 centre{(r.left + r.right) / 2, (r.bottom + r.top) / 2};
      if (!OnCanvas(centre)) {
        return;
      }
      GameObject* handler = PressHandler(&o);
      // Only what a tap at its centre would reach (whatever lies on top of it
      // there takes the tap instead), and only what does something: an object
      // whose answer is a tap's sound alone is decoration.
      if (handler == nullptr || handler->buttons.Empty() || PressHandler(HitTest(world(), centre)) != handler ||
          std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) {
        return;
      }
      // Several images can lead to one handler; only the first one met gets a ring.
      handlers.push_back(handler);
      found.push_back(&o);
    });
  }
  return found;
}

void HoldRings::Update() {
  if (world().LongPressAt()) {
    // Searched again each frame, so the rings follow objects that move, appear or stop taking taps
    // during the press.
    ShowRings(Tappable());
  } else if (!marked.empty()) {
    ShowRings({});
  }
}

void HoldRings::ShowRings(const std::vector<GameObject*>& on) {
  GameObject* source = ring.get();
  if (source == nullptr || source->Parent() == nullptr) {
    return;
  }
  // Copies are added only when there are too few; spare ones are switched off below, not
  // destroyed.
  while (rings_.size() < on.size()) {
    GameObject& copy = world().Clone(*source, *source->Parent());
    rings_.emplace_back(&copy);
  }
  marked.clear();
  const Vec3 parent = source->Parent()->WorldPosition();
  for (std::size_t i = 0; i < rings_.size(); ++i) {
    GameObject* r = rings_[i].get();
    if (r == nullptr) {
      continue;
    }
    const bool shown = i < on.size();
    if (shown) {
      const Rect at = on[i]->HitRect();
      // The copies share the source's parent, so its world position is taken off: a hit area from
      // 100 to 300 under a parent at 50 puts the ring at 150, and its width of 200 becomes 230, 15
      // over on either side.
      r->localPosition = {(at.left + at.right) / 2 - parent.x, (at.bottom + at.top) / 2 - parent.y, 0};
      r->size = {at.right - at.left + 30.0F, at.top - at.bottom + 30.0F};
      marked.emplace_back(on[i]);
    }
    if (r->ActiveSelf() != shown) {
      r->SetActive(shown);
    }
  }
}

}  // namespace er
