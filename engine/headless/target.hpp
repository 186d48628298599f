#pragma once

#include <string>
#include <string_view>

#include "engine/scene/world.hpp"

namespace er {

// Resolves a driver TARGET: a path from the root ("Canvas/content/east",
// "name[k]" for the k-th later namesake), "#name" (first active object of
// that name), "@Type" or "@Type[k]" (objects carrying exactly that behaviour,
// depth first); then any of "/child" and ".field" or ".field[k]" (an object
// reference held in a field of the object's behaviours). Null with `error`
// set when nothing is there.
GameObject* ResolveTarget(World& world, std::string_view target, std::string& error);

}  // namespace er
