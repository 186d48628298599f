#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/room_light.hpp"

namespace er {

// The room's light: an overlay that shows while the switch is on and the
// west lamp has its bulb. It keeps its own copy of both, from their reports.
class LightScrim final : public Behaviour, public RoomLightListener {
  ER_BEHAVIOUR(LightScrim)

 public:
  ObjRef northSwitch;
  ObjRef lightBub;
  float alpha = 1.0F;
  bool switchOn = false;
  bool bubFinish = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Excute();

  void OnSwitch(bool on) override;
  void OnLampFinished() override;
};

}  // namespace er
