/*
 * Writes an object's place in the scene tree as a slash-separated path and finds objects by such
 * paths. Both directions number same-named siblings from zero in child order, so a path depends on
 * the current sibling order. Writing climbs through the parents; resolving takes one segment per
 * level.
 */
#include "engine/scene/paths.hpp"

#include <charconv>

#include "engine/scene/world.hpp"

namespace er {

namespace {
const std::vector<std::shared_ptr<GameObject>>& SiblingsOf(const GameObject& o) {
  return o.Parent() != nullptr ? o.Parent()->Children() : o.world().Roots();
}
}  // namespace

std::string SegmentOf(const GameObject& object) {
  // Counts just the earlier siblings that share the name: in a, b, a the first stays "a" and the
  // last becomes "a[1]".
  int repeat = 0;
  for (const auto& s : SiblingsOf(object)) {
    if (s.get() == &object) {
      break;
    }
    if (s->name == object.name) {
      ++repeat;
    }
  }
  return repeat == 0 ? object.name : object.name + "[" + std::to_string(repeat) + "]";
}

std::string PathOf(const GameObject& object) {
  std::string path = SegmentOf(object);
  for (const GameObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
    path = SegmentOf(*p) + "/" + path;
  }
  return path;
}

GameObject* ChildBySegment(const std::vector<std::shared_ptr<GameObject>>& children, std::string_view segment) {
  std::string_view name = segment;
  int wanted = 0;
  if (segment.ends_with(']')) {
    const auto open = segment.rfind('[');
    if (open != std::string_view::npos) {
      const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
      int k = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      // The brackets count as an index only if everything between them is a number; "a[x]" and
      // "a[]" stay plain names.
      if (ec == std::errc() && ptr == digits.data() + digits.size() && !digits.empty()) {
        name = segment.substr(0, open);
        wanted = k;
      }
    }
  }
  int seen = 0;
  for (const auto& c : children) {
    // `seen` advances only on a name match: for "a[1]" the first "a" compares 0 with 1, the second
    // matches.
    if (c->name == name && seen++ == wanted) {
      return c.get();
    }
  }
  // A name that itself ends in "[k]" is still found whole.
  if (name != segment) {
    for (const auto& c : children) {
      if (c->name == segment) {
        return c.get();
      }
    }
  }
  return nullptr;
}

GameObject* ResolvePath(const std::vector<std::shared_ptr<GameObject>>& roots, std::string_view path) {
  const std::vector<std::shared_ptr<GameObject>>* level = &roots;
  GameObject* found = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    found = ChildBySegment(*level, segment);
    if (found == nullptr) {
      return nullptr;
    }
    level = &found->Children();
    // Without another slash the rest becomes empty, which ends the walk.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return found;
}

}  // namespace er
