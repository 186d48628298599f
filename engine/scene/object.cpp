/*
 * Keeps the tree of scene objects: who owns whom, which parts are active, where things sit on
 * screen and when behaviours wake. Parents own their children through shared pointers and children
 * point back with a plain pointer, so moves go through TakeChild and InsertChild, which update
 * both sides and then lay the children out again. Positions are stored relative to the parent, and
 * world values are worked out by climbing the tree at each call. Waking runs down the tree and
 * passes over inactive children.
 */
#include "engine/scene/object.hpp"

#include <algorithm>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/world.hpp"

namespace er {

ObjRef::ObjRef(GameObject* object) {
  if (object != nullptr) {
    ptr_ = object->weak_from_this();
  }
}

std::vector<Binding>& Buttons::For(PointerEventKind kind) {
  switch (kind) {
    case PointerEventKind::Down: return onDown;
    case PointerEventKind::Up: return onUp;
    case PointerEventKind::Click: break;
  }
  return onClick;
}

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() {
  // Children first, then our own behaviours (which stop their routines).
  children_.clear();
  behaviours_.clear();
}

int GameObject::SiblingIndex() const {
  if (parent_ == nullptr) {
    return 0;
  }
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) {
      return false;
    }
  }
  return true;
}

// The parent lays out first, so the gap is closed or opened before behaviours run. Under an
// inactive ancestor nothing wakes yet; switching that ancestor on later brings Wake down to this
// object.
void GameObject::SetActive(bool active) {
  if (active_ == active) {
    return;
  }
  active_ = active;
  if (parent_ != nullptr) {
    parent_->ApplyLayout();
  }
  if (active && ActiveInHierarchy()) {
    Wake();
  }
}

void GameObject::Wake() {
  if (!ActiveInHierarchy()) {
    return;
  }
  // Keep ourselves alive: a creation step may destroy this object.
  auto self = shared_from_this();
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour& b = *behaviours_[i];
    if (!b.awoken) {
      // Set before Awake so that a nested Wake doesn't run it twice. The loops go by index because
      // Awake may add behaviours or children, which would invalidate iterators.
      b.awoken = true;
      b.Awake();
      world_->QueueStart(b);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    auto child = children_[i];
    if (child->active_) {
      child->Wake();
    }
  }
}

Vec3 GameObject::WorldScale() const {
  Vec3 s = localScale;
  for (const GameObject* p = parent_; p != nullptr; p = p->parent_) {
    s = s * p->localScale;
  }
  return s;
}

Vec3 GameObject::WorldPosition() const {
  if (parent_ == nullptr) {
    return localPosition;
  }
  // Only the parents' scales apply, not the object's own: a local x of 30 under a parent at 100
  // with scale 2 lands at 160.
  return parent_->WorldPosition() + localPosition * parent_->WorldScale();
}

// The inverse of WorldPosition; a parent axis scaled to zero has no inverse and gives 0.
void GameObject::SetWorldPosition(Vec3 position) {
  if (parent_ == nullptr) {
    localPosition = position;
    return;
  }
  const Vec3 origin = parent_->WorldPosition();
  const Vec3 s = parent_->WorldScale();
  auto safeDiv = [](float a, float b) { return b == 0.0F ? 0.0F : a / b; };
  localPosition = {safeDiv(position.x - origin.x, s.x), safeDiv(position.y - origin.y, s.y),
                   safeDiv(position.z - origin.z, s.z)};
}

Rect GameObject::WorldRect() const {
  const Vec3 c = WorldPosition();
  const Vec3 s = WorldScale();
  const float hw = size.x * std::abs(s.x) / 2;
  const float hh = size.y * std::abs(s.y) / 2;
  return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

Rect GameObject::HitRect() const {
  Rect r = WorldRect();
  if (!image) {
    return r;
  }
  const Vec3 s = WorldScale();
  const Vec2 c = r.Centre();
  // Compares half widths: an object 20 wide with reach 100 and scale 2 has 20 of its own against
  // 100 of reach, so 100 wins.
  const float hw = std::max(r.right - c.x, image->reach.x * std::abs(s.x) / 2);
  const float hh = std::max(r.top - c.y, image->reach.y * std::abs(s.y) / 2);
  return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}

GameObject* GameObject::Child(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name == childName) {
      return c.get();
    }
  }
  return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == nullptr || parent == this) {
    return;
  }
  // Read before the move, since both depend on the old parent.
  const Vec3 world = WorldPosition();
  const Vec3 worldScale = WorldScale();
  std::shared_ptr<GameObject> self;
  if (parent_ != nullptr) {
    self = parent_->TakeChild(*this);
  } else {
    self = shared_from_this();
  }
  parent->InsertChild(std::move(self), parent->children_.size());
  if (keepWorld) {
    SetWorldPosition(world);
    const Vec3 ps = parent->WorldScale();
    auto safeDiv = [](float a, float b) { return b == 0.0F ? 0.0F : a / b; };
    localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
  }
  // An object moved under an active parent for the first time comes alive.
  if (ActiveInHierarchy()) {
    Wake();
  }
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (parent_ == nullptr) {
    return;
  }
  GameObject* parent = parent_;
  // TakeChild clears parent_, hence the local copy. The index counts the places after removal: in
  // A, B, C, moving A to 1 gives B, A, C.
  auto self = parent->TakeChild(*this);
  parent->InsertChild(std::move(self), std::min(index, parent->children_.size()));
}

// Queues the object once however often it is called; later layout passes skip it.
void GameObject::Destroy() {
  if (!destroyed_) {
    destroyed_ = true;
    world_->QueueDestroy(*this);
  }
}

Behaviour& GameObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  behaviour->Attach(*this);
  behaviours_.push_back(std::move(behaviour));
  return *behaviours_.back();
}

Behaviour* GameObject::GetByTypeName(std::string_view type) const {
  for (const auto& b : behaviours_) {
    if (b->TypeName() == type) {
      return b.get();
    }
  }
  return nullptr;
}

GameObject& GameObject::AddChild(std::string childName) {
  auto child = std::make_shared<GameObject>(*world_, std::move(childName));
  child->parent_ = this;
  children_.push_back(child);
  ChildrenChanged();
  return *child;
}

std::shared_ptr<GameObject> GameObject::TakeChild(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) {
    return nullptr;
  }
  // Copied before the erase, which could otherwise release the last owner and destroy the child.
  std::shared_ptr<GameObject> owned = *it;
  children_.erase(it);
  owned->parent_ = nullptr;
  ChildrenChanged();
  return owned;
}

void GameObject::InsertChild(std::shared_ptr<GameObject> child, std::size_t index) {
  child->parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                   std::move(child));
  ChildrenChanged();
}

void GameObject::ChildrenChanged() {
  ApplyLayout();
}

// Slots are counted over active children that aren't marked destroyed, so the others leave no gap.
// With origin (0, 0) and spacing 100, three children get x 0, 100, 200, or y 0, -100, -200 when
// vertical, as y points up.
void GameObject::ApplyLayout() {
  if (!layout) {
    return;
  }
  int slot = 0;
  for (const auto& c : children_) {
    if (!c->active_ || c->destroyed_) {
      continue;
    }
    const float offset = layout->spacing * static_cast<float>(slot++);
    if (layout->axis == Axis::Horizontal) {
      c->localPosition = {layout->origin.x + offset, layout->origin.y, 0.0F};
    } else {
      c->localPosition = {layout->origin.x, layout->origin.y - offset, 0.0F};
    }
  }
}

}  // namespace er
