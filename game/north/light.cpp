/*
 * Flips the room light and lets the player take a bulb. A tap on the switch changes its state,
 * redraws it and then tells the registered listeners. A tap on the lamp goes through TakeIntoBag,
 * and only a successful take removes the bulb.
 */
#include "game/north/light.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(NorthSwitch) {
  ops.Add("OnClick", &NorthSwitch::OnClick);
}
ER_REGISTER(NorthLight) {
  ops.Add("OnClick", &NorthLight::OnClick);
}

void NorthSwitch::Fields(FieldVisitor& v) {
  v("triggerSwitchList", triggerSwitchList);
}

void NorthSwitch::OnClick() {
  if (state != 0 && state != 1) {
    return;
  }
  // The light is never saved: every launch starts dark, as the listeners do.
  SetState(1 - state, false);
  ChangeInfo();
}

void NorthSwitch::ChangeInfo() {
  if (state != 0 && state != 1) {
    return;
  }
  PlayImageList(&gameObject());
  TriggerScaleList();
}

void NorthLight::Fields(FieldVisitor& v) {
  v("item", item);
  v("bag", bag);
  v("bulb", bulb);
}

void NorthLight::Start() {
  ChangeInfo();
}

void NorthLight::OnClick() {
  if (state != 0) {
    return;
  }
  // TakeIntoBag itself sets state 1; without a bag or entry the state stays 0.
  if (!TakeIntoBag(*this, "lamp", bag, item, bulb ? bulb.get() : &gameObject(), 1)) {
    return;
  }
  ChangeInfo();
}

void NorthLight::ChangeInfo() {
  if (state != 1) {
    return;
  }
  if (auto* onWall = bulb ? bulb->Get<EnvItem>() : nullptr) {
    onWall->Remove();
  }
}

}  // namespace er
