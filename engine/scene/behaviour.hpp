#pragma once

#include <string_view>

#include "engine/scene/fields.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/object.hpp"
#include "engine/time/routine.hpp"

namespace er {

class World;

// A pointer position in scene units, for drags.
struct PointerEvent {
  Vec2 position;
  Vec2 delta;
};

// A behaviour attached to a scene object. The engine calls the creation step
// (Awake) when the object is first active, the first-frame step (Start) at the
// next frame, then Update once per frame, and the pointer steps on input.
class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  [[nodiscard]] virtual std::string_view TypeName() const = 0;
  // The class's own fields, under the game's names.
  virtual void Fields(FieldVisitor& /*visitor*/) {}
  // The fields of a class that others build on, declared once with it: each
  // such class visits its own base's BaseFields first, and a subclass's
  // Fields cannot leave them out because the walk, not the subclass, calls them.
  virtual void BaseFields(FieldVisitor& /*visitor*/) {}
  // The walk the loader, clone and the state dump make: the base classes'
  // fields, then the class's own.
  void VisitFields(FieldVisitor& visitor) {
    BaseFields(visitor);
    Fields(visitor);
  }

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  [[nodiscard]] virtual bool HasUpdate() const { return false; }

  // Whether pointer presses on this object (or its children) are meant for it.
  [[nodiscard]] virtual bool HandlesPointer() const { return false; }
  [[nodiscard]] virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}

  [[nodiscard]] GameObject& gameObject() const { return *object_; }
  [[nodiscard]] World& world() const;

  RoutineHandle StartRoutine(Routine routine);
  // Stops the routine if it still runs and empties the handle.
  void StopRoutine(RoutineHandle& handle);

  // Engine bookkeeping.
  void Attach(GameObject& object) { object_ = &object; }
  bool awoken = false;
  bool started = false;

 private:
  GameObject* object_ = nullptr;
};

}  // namespace er

// Inside a behaviour class: names its type for the registry and the dump.
#define ER_BEHAVIOUR(Type)                                   \
 public:                                                     \
  static constexpr std::string_view kTypeName = #Type;       \
  [[nodiscard]] std::string_view TypeName() const override { \
    return kTypeName;                                        \
  }                                                          \
                                                             \
 private:
