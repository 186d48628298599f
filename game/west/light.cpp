/*
 * Fits the selected bulb into an empty lamp, which takes state from 0 to 1 and runs ChangeInfo to
 * show the pictures and notify waiting listeners. Start runs ChangeInfo too, so a lamp that begins
 * finished also notifies.
 */
#include "game/west/light.hpp"

#include "engine/scene/registry.hpp"
#include "game/room/bag.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(WestLight) {
  ops.Add("OnClick", &WestLight::OnClick);
}

void WestLight::Fields(FieldVisitor& v) {
  v("bulb", bulb);
  v("northSwitch", northSwitch);
  v("lighton", lighton);
  v("triggerFinishList", triggerFinishList);
}

// A bulb the save counts as used must already be in the lamp, so the result is 1 whatever
// sceneState says.
int WestLight::MendedState(int sceneState) const {
  return SavedAsUsed(world(), bulb) ? 1 : sceneState;
}

void WestLight::Start() {
  if (auto* lightSwitch = northSwitch ? northSwitch->Get<RoomLightSwitch>() : nullptr) {
    lightSwitch->OnSwitch(this, &WestLight::OnSwitchChanged);
  }
  ChangeInfo();
}

void WestLight::OnSwitchChanged(bool on) {
  // An empty lamp has no light to show, whatever the switch says.
  if (state == 1 && lighton) {
    lighton->SetActive(on);
  }
}

void WestLight::ChangeInfo() {
  if (state != 1) {
    return;
  }
  PlayImageList(&gameObject());
  TriggerFinishList();
}

void WestLight::OnClick() {
  // Once finished, a click goes to the object's ViewChange, if it has one.
  if (state == 1) {
    if (auto* change = gameObject().Get<ViewChange>()) {
      change->Excute();
    }
    return;
  }
  if (state != 0) {
    return;
  }
  BagItem* entry = SelectedEntry(bulb);
  if (entry == nullptr) {
    return;
  }
  entry->Remove();
  IncreaseState();
  ChangeInfo();
}

}  // namespace er
