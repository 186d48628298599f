#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.hpp"

namespace er {

// Operations a behaviour offers to buttons, by name.
template <class T>
class OperationTable {
 public:
  explicit OperationTable(std::map<std::string, std::function<void(Behaviour&)>, std::less<>>& ops) : ops_(ops) {}
  OperationTable& Add(std::string_view name, void (T::*op)()) {
    ops_.emplace(std::string(name), [op](Behaviour& b) { (static_cast<T&>(b).*op)(); });
    return *this;
  }

 private:
  std::map<std::string, std::function<void(Behaviour&)>, std::less<>>& ops_;
};

struct BehaviourType {
  std::string name;
  std::function<std::unique_ptr<Behaviour>()> make;
  std::map<std::string, std::function<void(Behaviour&)>, std::less<>> operations;
  // Whether a behaviour is of this type or of one built on it.
  bool (*isA)(const Behaviour&) = nullptr;
};

// Every behaviour type, registered once next to its definition. Filled while
// the program starts and only read afterwards.
class TypeRegistry {
 public:
  static TypeRegistry& Global();
  [[nodiscard]] const BehaviourType* Find(std::string_view name) const;
  BehaviourType& Add(const std::string& name, std::function<std::unique_ptr<Behaviour>()> make);
  [[nodiscard]] const std::map<std::string, BehaviourType, std::less<>>& All() const { return types_; }

 private:
  std::map<std::string, BehaviourType, std::less<>> types_;
};

template <class T>
struct Registrar {
  explicit Registrar(void (*ops)(OperationTable<T>&)) {
    BehaviourType& type = TypeRegistry::Global().Add(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    type.isA = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
    OperationTable<T> table(type.operations);
    ops(table);
  }
};

}  // namespace er

// In the behaviour's source file, followed by a block that lists the
// operations buttons may call: ER_REGISTER(DirControl) { ops.Add("OnUp", &DirControl::OnUp); }
#define ER_REGISTER(Type)                                                             \
  static void ErRegisterOperations##Type(::er::OperationTable<Type>& ops);            \
  static const ::er::Registrar<Type> kErRegistrar##Type{&ErRegisterOperations##Type}; \
  static void ErRegisterOperations##Type([[maybe_unused]] ::er::OperationTable<Type>& ops)
