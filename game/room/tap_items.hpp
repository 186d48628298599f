#pragma once

#include <string>

#include "engine/scene/behaviour.hpp"

namespace er {

// Sounds when clicked: pressed, and released over the same object.
class NoUse final : public Behaviour {
  ER_BEHAVIOUR(NoUse)

 public:
  std::string clickSound = "tap_object";
  void Fields(FieldVisitor& v) override { v("clickSound", clickSound); }
  [[nodiscard]] bool HandlesPointer() const override { return true; }
  void OnPointerClick() override;
};

// Sounds when a press on it is released, wherever the pointer is by then.
class TapItem final : public Behaviour {
  ER_BEHAVIOUR(TapItem)

 public:
  std::string clickSound = "tap_object";
  void Fields(FieldVisitor& v) override { v("clickSound", clickSound); }
  [[nodiscard]] bool HandlesPointer() const override { return true; }
  void OnPointerUp() override;
};

}  // namespace er
