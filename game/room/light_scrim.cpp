/*
 * Shows or hides the light overlay from two remembered facts, the switch and the bulb. Start
 * subscribes to both sources, and each report updates its flag and redraws through Excute.
 */
#include "game/room/light_scrim.hpp"

#include "engine/scene/registry.hpp"
#include "game/north/light.hpp"
#include "game/west/light.hpp"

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
  if (auto* lightSwitch = northSwitch ? northSwitch->Get<NorthSwitch>() : nullptr) {
    lightSwitch->OnSwitch(this, &LightScrim::OnSwitchChanged);
  }
  if (auto* lamp = lightBub ? lightBub->Get<WestLight>() : nullptr) {
    lamp->OnFinish(this, &LightScrim::OnBubFinished);
  }
}

void LightScrim::OnSwitchChanged(bool on) {
  switchOn = on;
  Excute();
}

// Goes one way: nothing here sets the flag back to false.
void LightScrim::OnBubFinished() {
  bubFinish = true;
  Excute();
}

// Hides by zero alpha, so the object stays active.
void LightScrim::Excute() {
  if (!gameObject().image) {
    return;
  }
  gameObject().image->color = {1, 1, 1, switchOn && bubFinish ? alpha : 0.0F};
}

}  // namespace er
