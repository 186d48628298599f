/*
 * Keeps one process-wide table of behaviour types by name, filled through Add and searched with
 * Find, which returns null for an unknown name.
 */
#include "engine/scene/registry.hpp"

#include <cstdio>
#include <cstdlib>

namespace er {

TypeRegistry& TypeRegistry::Global() {
  // Built on the first call, so registrars in other source files can use it whatever order their
  // statics initialise in.
  static TypeRegistry registry;
  return registry;
}

const BehaviourType* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

BehaviourType& TypeRegistry::Add(const std::string& name, std::function<std::unique_ptr<Behaviour>()> make) {
  auto [it, added] = types_.try_emplace(name, BehaviourType{name, std::move(make), {}, nullptr});
  if (!added) {
    // Two classes under one name would make scene files ambiguous.
    std::fprintf(stderr, "behaviour type %s registered twice\n", name.c_str());
    std::abort();
  }
  return it->second;
}

}  // namespace er
