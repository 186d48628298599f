#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"
#include "game/room/room_light.hpp"

namespace er {

// The west lamp: empty until the bulb from the bag is fitted, finished from
// then on. Puzzles elsewhere wait for it through its finished listeners; its
// light-on picture follows the north switch once the bulb is in.
class WestLight final : public EnvItem, public RoomLamp {
  ER_BEHAVIOUR(WestLight)

 public:
  ObjRef bulb;
  ObjRef northSwitch;
  ObjRef lighton;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Empty, or finished.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Used up once the save no longer has its bulb in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;

  [[nodiscard]] bool LampFinished() const override { return state == 1; }
  void TriggerFinishList() { triggerFinishList.Notify(); }
  void ChangeInfo();
  void OnClick();

 private:
  void OnSwitchChanged(bool on);
};

}  // namespace er
