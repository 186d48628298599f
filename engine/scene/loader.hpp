#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/world.hpp"

namespace er {

// Deeper nesting than this is refused rather than recursed into.
constexpr int kMaxJsonDepth = 64;

using SceneRoots = std::vector<std::shared_ptr<GameObject>>;

// Builds the scene `name` from assets/scenes/<name>.json and the files it
// includes, checking everything: on any problem nothing is returned but the
// list of errors, each naming the file, the object path and the field.
std::variant<SceneRoots, SceneError> LoadSceneFiles(World& world, const std::string& name);

}  // namespace er
