#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"
#include "game/room/room_light.hpp"

namespace er {

// The room's light switch. Every behaviour that depends on the light
// registers here and hears each flip.
class NorthSwitch final : public EnvItem, public RoomLightSwitch {
  ER_BEHAVIOUR(NorthSwitch)

 public:
  void Fields(FieldVisitor& v) override;
  // Off or on.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void OnClick();

 private:
  void ChangeInfo();
  void TriggerScaleList() { triggerSwitchList.Notify(state == 1); }
};

// The north lamp with its bulb: a tap takes the bulb into the bag.
class NorthLight final : public EnvItem {
  ER_BEHAVIOUR(NorthLight)

 public:
  ObjRef item;
  ObjRef bag;
  ObjRef bulb;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // With its bulb, or the bulb taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void OnClick();

 private:
  void ChangeInfo();
};

}  // namespace er
