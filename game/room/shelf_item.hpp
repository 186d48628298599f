#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// An object that comes into view when another item says so, and can then be
// taken into the bag: 0 not there yet, 1 there, 2 taken.
class ShelfEnvItem final : public EnvItem {
  ER_BEHAVIOUR(ShelfEnvItem)

 public:
  ObjRef bagItem;
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }

  void ChangeInfo();
  void Excute();
  void OnClick();
};

}  // namespace er
