/*
 * Finds the scene object that a script's target text names. ResolveTarget looks up a base by path,
 * by active name or by behaviour type, then follows the remaining steps one at a time, each to a
 * child or through a field that refers to another object. FieldHop does the latter by writing a
 * behaviour's fields to JSON and reading the reference back. A step that fails ends the search
 * with null and a message.
 */
#include "engine/headless/target.hpp"

#include <charconv>
#include <vector>

#include "engine/scene/fields_json.hpp"
#include "engine/scene/paths.hpp"

namespace er {

namespace {

// Splits "name[k]" into name and k (0 when absent).
std::string_view SplitIndex(std::string_view s, int& index) {
  index = 0;
  if (s.ends_with(']')) {
    const auto open = s.rfind('[');
    if (open != std::string_view::npos) {
      int k = 0;
      const std::string_view digits = s.substr(open + 1, s.size() - open - 2);
      auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
      // The brackets must hold a complete number: "slot[2]" gives "slot" and 2, while "slot[x]"
      // stays whole with index 0. A minus sign parses too, so callers must allow for a negative
      // index.
      if (ec == std::errc() && p == digits.data() + digits.size() && !digits.empty()) {
        index = k;
        return s.substr(0, open);
      }
    }
  }
  return s;
}

std::vector<GameObject*> AllDepthFirst(World& world) {
  std::vector<GameObject*> all;
  for (std::size_t i = 0; i < world.Roots().size(); ++i) {
    ForEachDepthFirst(*world.Roots()[i], [&all](GameObject& o) { all.push_back(&o); });
  }
  return all;
}

// The first behaviour that has the field decides; later ones are not consulted, even if its value
// is no reference.
GameObject* FieldHop(GameObject& from, std::string_view field, std::string& error) {
  int index = 0;
  const std::string_view name = SplitIndex(field, index);
  // The name is shorter only if an index was cut off, which tells "slots" from "slots[0]"; a list
  // field needs the explicit index.
  const bool indexed = name.size() != field.size();
  for (const auto& b : from.Behaviours()) {
    std::vector<GameObject*> refs;
    // JSON cannot carry a pointer, so a reference is written as its position in refs: the second
    // one met becomes {"$ref": 1} and is read back as refs[1].
    FieldsToJson writer([&refs](const GameObject* o) {
      refs.push_back(const_cast<GameObject*>(o));
      return Json{{"$ref", refs.size() - 1}};
    });
    b->VisitFields(writer);
    const Json& fields = writer.Result();
    auto it = fields.find(name);
    if (it == fields.end()) {
      continue;
    }
    const Json* value = &*it;
    if (value->is_array()) {
      if (!indexed || index < 0 || static_cast<std::size_t>(index) >= value->size()) {
        error =
            "field '" + std::string(name) + "' of " + PathOf(from) + " has no entry [" + std::to_string(index) + "]";
        return nullptr;
      }
      value = &(*value)[static_cast<std::size_t>(index)];
    }
    if (!value->is_object() || !value->contains("$ref")) {
      error = "field '" + std::string(name) + "' of " + PathOf(from) + " is not an object reference";
      return nullptr;
    }
    GameObject* target = refs[(*value)["$ref"].get<std::size_t>()];
    if (target == nullptr) {
      error = "field '" + std::string(field) + "' of " + PathOf(from) + " is empty";
    }
    return target;
  }
  error = PathOf(from) + " has no behaviour with a field '" + std::string(name) + "'";
  return nullptr;
}

}  // namespace

GameObject* ResolveTarget(World& world, std::string_view target, std::string& error) {
  // The base runs up to the first '.', or for '#' and '@' up to '/' too.
  std::size_t end = target.find('.');
  if (!target.empty() && (target[0] == '#' || target[0] == '@')) {
    // A plain path keeps its slashes for FindByPath, but a name or type stops at the first one:
    // "#door/knob.lamp" has base "#door" and rest "/knob.lamp".
    end = std::min(end, target.find('/'));
  }
  const std::string_view base = target.substr(0, end);
  std::string_view rest = end == std::string_view::npos ? std::string_view{} : target.substr(end);
  GameObject* current = nullptr;
  if (base.starts_with('#')) {
    current = world.FindActive(base.substr(1));
  } else if (base.starts_with('@')) {
    int k = 0;
    const std::string_view type = SplitIndex(base.substr(1), k);
    int seen = 0;
    for (GameObject* o : AllDepthFirst(world)) {
      // seen advances only on a match, because && stops early, so "@Door[1]" is the second object
      // carrying a Door.
      if (o->GetByTypeName(type) != nullptr && seen++ == k) {
        current = o;
        break;
      }
    }
  } else {
    current = world.FindByPath(base);
  }
  if (current == nullptr) {
    error = "no object for '" + std::string(base) + "'";
    return nullptr;
  }
  while (!rest.empty()) {
    const char kind = rest[0];
    rest.remove_prefix(1);
    const std::size_t next = rest.find_first_of("./");
    const std::string_view step = rest.substr(0, next);
    // rest keeps its separator in front, since the next round reads the kind of step from it.
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
    if (kind == '/') {
      current = ChildBySegment(current->Children(), step);
      if (current == nullptr) {
        error = "no child '" + std::string(step) + "' in '" + std::string(target) + "'";
        return nullptr;
      }
    } else {
      current = FieldHop(*current, step, error);
      if (current == nullptr) {
        return nullptr;
      }
    }
  }
  return current;
}

}  // namespace er
