/*
 * Derives the overlay's alpha from two stored flags: each report from the switch or the lamp
 * updates one flag, then Excute recomputes the colour from both, so the reports may arrive in
 * either order.
 */
#include "game/room/light_scrim.hpp"

#include "engine/scene/registry.hpp"

namespace er {

ER_REGISTER(LightScrim) {}

void LightScrim::Fields(FieldVisitor& v) {
  v("northSwitch", northSwitch);
  v("lightBub", lightBub);
  v("alpha", alpha);
  v("switchOn", switchOn);
  v("bubFinish", bubFinish);
}

void LightScrim::Start() {
  ListenToRoomLight(*this, northSwitch, lightBub);
}

void LightScrim::OnSwitch(bool on) {
  switchOn = on;
  Excute();
}

void LightScrim::OnLampFinished() {
  bubFinish = true;
  Excute();
}

void LightScrim::Excute() {
  if (!gameObject().image) {
    return;
  }
  gameObject().image->color = {1, 1, 1, switchOn && bubFinish ? alpha : 0.0F};
}

}  // namespace er
