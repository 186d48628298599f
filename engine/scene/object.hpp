#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/math.hpp"

namespace er {

class Behaviour;
class World;
class GameObject;

// A reference to a scene object that can never dangle: it reads as empty once
// the object has been destroyed.
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(GameObject* object);  // NOLINT(google-explicit-constructor): references are set from objects everywhere
  [[nodiscard]] GameObject* get() const { return ptr_.lock().get(); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.get() == b.get(); }

 private:
  std::weak_ptr<GameObject> ptr_;
};

struct Image {
  std::string picture;  // file under assets/pictures/
  Color color;
  bool clickable = false;  // whether it receives pointer clicks
  // The least size (in the object's own units) a tap finds it by, centred on
  // it: a small thing on the wall still takes a fingertip. Zero: its own size.
  Vec2 reach;
};

struct Text {
  std::string value;
  float fontSize = 40.0F;
  Color color{0.1F, 0.1F, 0.1F, 1.0F};
};

enum class Axis { Horizontal, Vertical };

// Places the active children one after another, in child order.
struct Layout {
  Axis axis = Axis::Horizontal;
  float spacing = 100.0F;
  Vec2 origin;  // local position of the first child
};

// Scrolls `content` along `axis` when drags reach it.
struct ScrollView {
  ObjRef content;
  Axis axis = Axis::Horizontal;
};

// One pointer binding: `call` is "Type.Operation" of a behaviour on `target`.
struct Binding {
  std::string call;
  ObjRef target;
  std::string type;
  std::string operation;
};

enum class PointerEventKind { Down, Up, Click };

struct Buttons {
  std::vector<Binding> onDown;
  std::vector<Binding> onUp;
  std::vector<Binding> onClick;
  [[nodiscard]] bool Empty() const { return onDown.empty() && onUp.empty() && onClick.empty(); }
  std::vector<Binding>& For(PointerEventKind kind);
};

// A node of the scene tree. Local positions are measured from the parent's
// centre, y up; the on-screen (world) position folds in the parents' scales.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Vec3 localPosition;
  Vec3 localScale{1.0F, 1.0F, 1.0F};
  Vec2 size;
  std::optional<Image> image;
  std::optional<Text> text;
  Buttons buttons;
  std::optional<ScrollView> scroll;
  std::optional<Layout> layout;

  [[nodiscard]] World& world() const { return *world_; }
  [[nodiscard]] GameObject* Parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  [[nodiscard]] int SiblingIndex() const;

  [[nodiscard]] bool ActiveSelf() const { return active_; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  // Switching an object on wakes the behaviours below it that never ran.
  void SetActive(bool active);

  [[nodiscard]] Vec3 WorldScale() const;
  [[nodiscard]] Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  [[nodiscard]] Rect WorldRect() const;
  // Where a tap finds its image: the on-screen rectangle, grown to the image's reach.
  [[nodiscard]] Rect HitRect() const;

  // The direct child of that name (the first, if several share it).
  [[nodiscard]] GameObject* Child(std::string_view childName) const;
  // Moves this object under `parent` as its last child. With `keepWorld` its
  // on-screen position stays where it is.
  void SetParent(GameObject* parent, bool keepWorld);
  void SetSiblingIndex(std::size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Marks the object to be destroyed at the end of the frame.
  void Destroy();
  [[nodiscard]] bool Destroyed() const { return destroyed_; }
  // Keeps the object (a root) through scene loads.
  void SurviveSceneLoads() { survivesLoads_ = true; }
  [[nodiscard]] bool SurvivesSceneLoads() const { return survivesLoads_; }

  Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);
  [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
  template <class T>
  [[nodiscard]] T* Get() const {
    for (const auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) {
        return t;
      }
    }
    return nullptr;
  }
  [[nodiscard]] Behaviour* GetByTypeName(std::string_view type) const;

  // Appends a new child; used by the loader and by clone.
  GameObject& AddChild(std::string childName);
  // Detaches a child and hands over ownership.
  std::shared_ptr<GameObject> TakeChild(GameObject& child);
  void InsertChild(std::shared_ptr<GameObject> child, std::size_t index);
  void ApplyLayout();
  // Runs the creation step of every behaviour below (and on) this object that
  // is active in the hierarchy and has not run it yet.
  void Wake();

 private:
  void ChildrenChanged();

  World* world_;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  bool active_ = true;
  bool destroyed_ = false;
  bool survivesLoads_ = false;
};

// Depth-first walk in drawing order: an object, then its children.
template <class F>
void ForEachDepthFirst(GameObject& object, F&& f) {
  f(object);
  for (std::size_t i = 0; i < object.Children().size(); ++i) {
    ForEachDepthFirst(*object.Children()[i], f);
  }
}

}  // namespace er
