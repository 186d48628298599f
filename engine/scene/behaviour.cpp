/*
 * Links a behaviour to its world's routines, which are started in its name and stopped when it is
 * destroyed.
 */
#include "engine/scene/behaviour.hpp"

#include "engine/scene/listeners.hpp"
#include "engine/scene/paths.hpp"
#include "engine/scene/world.hpp"

namespace er {

Behaviour::~Behaviour() {
  // A behaviour that was never attached has no object, and so no world to reach.
  if (object_ != nullptr) {
    object_->world().routines().StopAllOf(this);
  }
}

World& Behaviour::world() const {
  return object_->world();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  World& w = world();
  return w.routines().Start(this, std::move(routine), w.Time());
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
  if (handle) {
    world().routines().Stop(handle);
    // Emptying the handle makes a second call do nothing.
    handle = {};
  }
}

std::string DescribeReceiver(const Behaviour& receiver) {
  return std::string(receiver.TypeName()) + "@" + PathOf(receiver.gameObject());
}

}  // namespace er
