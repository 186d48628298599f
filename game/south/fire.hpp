#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The fire under the pot: its frames loop and its crackle plays on the mix
// channel while the south wall is shown. Out of sight the loop is dropped, so
// a resting game on another wall is not woken for pictures nobody sees.
class SouthFire final : public EnvItem {
  ER_BEHAVIOUR(SouthFire)

 public:
  ObjRef container;  // the south wall's view

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Its own state never changes: only the scene's counts.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }

 private:
  void OnActive(bool active);
  void StopFrames();
};

}  // namespace er
