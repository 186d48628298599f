#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"

namespace er {

// "Canvas/content/east": names from the root; the k-th later sibling that
// repeats a name is "name[k]".
std::string PathOf(const GameObject& object);
std::string SegmentOf(const GameObject& object);
GameObject* ResolvePath(const std::vector<std::shared_ptr<GameObject>>& roots, std::string_view path);
// One step down: `segment` is "name" or "name[k]".
GameObject* ChildBySegment(const std::vector<std::shared_ptr<GameObject>>& children, std::string_view segment);

}  // namespace er
