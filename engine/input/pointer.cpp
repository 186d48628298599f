/*
 * Turns pointer positions into events on scene objects. Down hit-tests the scene and remembers in
 * the World both the object that takes the press and the one that would take a drag; Move decides
 * when a drag begins and scrolls content; Up ends the drag, releases the press and may click. Move
 * and Up do nothing without a Down before them. Send delivers press, release and click to
 * behaviours first and to bound operations after.
 */
#include "engine/input/pointer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

namespace {

// A finger moves a little while tapping; only more than this starts a drag.
constexpr float kDragThreshold = 12.0F;

bool AnswersPointer(const GameObject& o) {
  if (!o.buttons.Empty()) {
    return true;
  }
  return std::any_of(o.Behaviours().begin(), o.Behaviours().end(), [](const auto& b) { return b->HandlesPointer(); });
}

bool AnswersDrag(const GameObject& o) {
  return o.scroll.has_value() ||
         std::any_of(o.Behaviours().begin(), o.Behaviours().end(), [](const auto& b) { return b->HandlesDrag(); });
}

// Looked up apart from the press handler, so a button inside a scroll view can take the press
// while the view takes the drag.
GameObject* DragHandler(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
    if (AnswersDrag(*o)) {
      return o;
    }
  }
  return nullptr;
}

// Tests a parent before its children and overwrites top on each hit, so the last match wins. An
// inactive object hides its whole subtree.
void HitWalk(GameObject& o, Vec2 at, GameObject*& top) {
  if (!o.ActiveSelf()) {
    return;
  }
  if (o.image && o.image->clickable && o.HitRect().Contains(at)) {
    top = &o;
  }
  // A scroll view shows its content only inside its frame; what is scrolled out cannot be tapped.
  if (o.scroll && !o.WorldRect().Contains(at)) {
    return;
  }
  for (std::size_t i = 0; i < o.Children().size(); ++i) {
    HitWalk(*o.Children()[i], at, top);
  }
}

float Extent(const GameObject& content) {
  if (!content.layout) {
    return content.size.y;
  }
  // With a layout the length follows the children that are active and not destroyed: spacing 100
  // with five of them gives 500.
  const auto count = std::count_if(content.Children().begin(), content.Children().end(),
                                   [](const auto& c) { return c->ActiveSelf() && !c->Destroyed(); });
  return content.layout->spacing * static_cast<float>(count);
}

}  // namespace

GameObject* HitTest(const World& world, Vec2 at) {
  GameObject* top = nullptr;
  for (const auto& root : world.Roots()) {
    HitWalk(*root, at, top);
  }
  return top;
}

GameObject* PressHandler(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->Parent()) {
    if (AnswersPointer(*o)) {
      return o;
    }
  }
  return nullptr;
}

void ScrollContent(GameObject& scrollView, Vec2 delta) {
  if (!scrollView.scroll) {
    return;
  }
  GameObject* content = scrollView.scroll->content.get();
  if (content == nullptr) {
    return;
  }
  const bool vertical = scrollView.scroll->axis == Axis::Vertical;
  const float viewport = vertical ? scrollView.size.y : scrollView.size.x;
  // Content 500 long in a viewport of 300 leaves 200 of travel; content that fits leaves 0 and
  // stays at position 0.
  const float room = std::max(0.0F, Extent(*content) - viewport);
  if (vertical) {
    // Content runs downwards from its origin; dragging up shows what is below.
    content->localPosition.y = std::clamp(content->localPosition.y + delta.y, 0.0F, room);
  } else {
    content->localPosition.x = std::clamp(content->localPosition.x + delta.x, -room, 0.0F);
  }
}

void PointerDispatch::Send(GameObject& target, PointerEventKind kind) {
  ObjRef alive(&target);
  // Snapshot: a handler may add behaviours or destroy the object.
  std::vector<Behaviour*> behaviours;
  for (const auto& b : target.Behaviours()) {
    behaviours.push_back(b.get());
  }
  for (Behaviour* b : behaviours) {
    // alive is tested first because the snapshot holds plain pointers to behaviours the target
    // owns. Behaviours that have not started get no event.
    if (!alive || !b->started) {
      continue;
    }
    switch (kind) {
      case PointerEventKind::Down: b->OnPointerDown(); break;
      case PointerEventKind::Up: b->OnPointerUp(); break;
      case PointerEventKind::Click: b->OnPointerClick(); break;
    }
  }
  if (!alive) {
    return;
  }
  // A copy, so the loop does not depend on the target's button lists while operations run.
  const std::vector<Binding> bindings = target.buttons.For(kind);
  for (const Binding& binding : bindings) {
    GameObject* on = binding.target.get();
    // A binding whose target is gone or inactive is skipped silently, as is one whose type or
    // operation is not found.
    if (on == nullptr || !on->ActiveInHierarchy()) {
      continue;
    }
    Behaviour* receiver = on->GetByTypeName(binding.type);
    const BehaviourType* type = TypeRegistry::Global().Find(binding.type);
    if (receiver == nullptr || type == nullptr) {
      continue;
    }
    auto op = type->operations.find(binding.operation);
    if (op != type->operations.end()) {
      op->second(*receiver);
    }
  }
}

void PointerDispatch::Down(Vec2 at) {
  World& w = world_;
  GameObject* hit = HitTest(w, at);
  w.pressed_ = ObjRef(PressHandler(hit));
  w.dragTarget_ = ObjRef(DragHandler(hit));
  w.pressAt_ = at;
  w.lastAt_ = at;
  w.pressTime_ = w.time_;
  w.pointerDown_ = true;
  w.dragging_ = false;
  w.clickEligible_ = static_cast<bool>(w.pressed_);
  // Sent last, so the handler already sees the complete press state.
  if (GameObject* p = w.pressed_.get()) {
    Send(*p, PointerEventKind::Down);
  }
}

void PointerDispatch::Move(Vec2 at) {
  World& w = world_;
  if (!w.pointerDown_) {
    return;
  }
  const PointerEvent event{at, {at.x - w.lastAt_.x, at.y - w.lastAt_.y}};
  w.lastAt_ = at;
  GameObject* drag = w.dragTarget_.get();
  if (!w.dragging_) {
    // Measured from the press point, so slow movement adds up: an offset of (6, 8) is 10 and
    // waits, (9, 12) is 15 and starts the drag.
    if (drag == nullptr || std::hypot(at.x - w.pressAt_.x, at.y - w.pressAt_.y) < kDragThreshold) {
      return;
    }
    w.dragging_ = true;
    // A drag taken by another object ends the press without a click.
    if (GameObject* p = w.pressed_.get(); p != nullptr && p != drag) {
      Send(*p, PointerEventKind::Up);
      // Cleared so that the later release does not send Up a second time.
      w.pressed_ = ObjRef();
      w.clickEligible_ = false;
    }
    // The first delta covers the whole way from the press, so content catches up with the movement
    // held back by the threshold.
    const PointerEvent begin{at, {at.x - w.pressAt_.x, at.y - w.pressAt_.y}};
    for (const auto& b : drag->Behaviours()) {
      b->OnBeginDrag(begin);
    }
    ScrollContent(*drag, begin.delta);
    return;
  }
  if (drag != nullptr) {
    for (const auto& b : drag->Behaviours()) {
      b->OnDrag(event);
    }
    ScrollContent(*drag, event.delta);
  }
}

void PointerDispatch::Up(Vec2 at) {
  World& w = world_;
  if (!w.pointerDown_) {
    return;
  }
  if (w.dragging_) {
    if (GameObject* drag = w.dragTarget_.get()) {
      for (const auto& b : drag->Behaviours()) {
        b->OnEndDrag({at, {0, 0}});
      }
    }
  }
  ObjRef pressed = w.pressed_;
  // With a long press of 0.5 s, a press at 2.0 released at 2.6 gives no click; zero turns the rule
  // off. Must be worked out before dragging_ is cleared.
  const bool held = w.longPress_ > 0.0 && !w.dragging_ && w.time_ - w.pressTime_ >= w.longPress_;
  const bool eligible = w.clickEligible_ && !held;
  // The state is reset before Up and Click go out, so their handlers see no press in progress; the
  // local copy keeps the object.
  w.pointerDown_ = false;
  w.dragging_ = false;
  w.pressed_ = ObjRef();
  w.dragTarget_ = ObjRef();
  if (GameObject* p = pressed.get()) {
    Send(*p, PointerEventKind::Up);
  }
  // Fetched again because the Up handlers may have destroyed the object. The hit test also follows
  // them, so an object they deactivated gets no click.
  GameObject* p = pressed.get();
  if (p != nullptr && eligible && PressHandler(HitTest(w, at)) == p) {
    Send(*p, PointerEventKind::Click);
  }
}

}  // namespace er
