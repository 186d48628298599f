/*
 * Zooms a container of a wall in and out, and opens other views. A tap reaches
 * ViewScaleControl::OnClick, which calls Excute(true) on the ViewScale of the same object; that
 * moves the container, switches the clickable flags and then tells the OnScale listeners.
 * ViewScaleControl is itself one of those listeners, so its ViewState changes through the
 * notification and not in OnClick. Excute(false) undoes the zoom from values remembered earlier.
 * ViewChange instead hands its next view to DirControl.
 */
#include "game/room/view_scale.hpp"

#include <algorithm>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(ViewScale) {}
ER_REGISTER(ViewScaleControl) {
  ops.Add("OnClick", &ViewScaleControl::OnClick);
}
ER_REGISTER(ViewChange) {
  ops.Add("Excute", &ViewChange::Excute);
}

void ViewScale::Fields(FieldVisitor& v) {
  v("control", control);
  v("container", container);
  v("scale", scale);
  v("position", position);
  v("triggerDisableList", triggerDisableList);
  v("triggerEnableList", triggerEnableList);
  v("triggerDisableMap", triggerDisableMap);
  v("triggerEnableMap", triggerEnableMap);
  v("currentPosition", currentPosition);
  v("currentScale", currentScale);
  v("triggerScaleList", triggerScaleList);
}

void ViewScale::Excute(bool isScale) {
  GameObject* box = container.get();
  if (box == nullptr) {
    return;
  }
  // A currentScale of 0 means the resting place is not recorded yet, so it is taken before the
  // first change below. With a box at scale 1 and scale = 2, zooming in sets 2 and zooming out
  // returns to the recorded 1.
  if (currentScale == 0.0F) {
    currentScale = box->localScale.x;
    currentPosition = {box->localPosition.x, box->localPosition.y};
  }
  if (isScale) {
    box->localScale = {scale, scale, scale};
    box->localPosition = {position.x, position.y, 0};
    if (auto* dir = control ? control->Get<DirControl>() : nullptr) {
      dir->SetScaleScene(&gameObject());
    }
  } else {
    box->localScale = {currentScale, currentScale, currentScale};
    box->localPosition = {currentPosition.x, currentPosition.y, 0};
  }
  TriggerActive(triggerDisableList, triggerDisableMap, isScale, "disable");
  TriggerActive(triggerEnableList, triggerEnableMap, isScale, "enable");
  TriggerScaleList(isScale);
}

void ViewScale::TriggerActive(const std::vector<ObjRef>& list, ObjectFlags& triggerMap, bool isScale,
                              const std::string& type) {
  std::vector<GameObject*> targets;
  auto collect = [&targets](GameObject* o) {
    if (o->image && std::find(targets.begin(), targets.end(), o) == targets.end()) {
      targets.push_back(o);
    }
  };
  for (const ObjRef& ref : list) {
    GameObject* o = ref.get();
    if (o == nullptr) {
      continue;
    }
    collect(o);
    ForEachDepthFirst(*o, [&collect](GameObject& d) {
      // Descendants count only while active, but a listed object itself counts even when inactive.
      if (d.ActiveInHierarchy()) {
        collect(&d);
      }
    });
  }
  const bool enable = type == "enable";
  if (isScale) {
    // The flags are recorded afresh at each zoom-in, so a second one without a zoom-out between
    // would record the switched flags as the originals.
    triggerMap.clear();
    for (GameObject* t : targets) {
      triggerMap.emplace_back(ObjRef(t), t->image->clickable);
      t->image->clickable = enable;
    }
    return;
  }
  for (GameObject* t : targets) {
    // The enable list is not restored from its record: its targets stop taking taps on zoom-out,
    // whatever they did before.
    if (enable) {
      t->image->clickable = false;
      continue;
    }
    auto it = std::find_if(triggerMap.begin(), triggerMap.end(), [t](const auto& e) { return e.first.get() == t; });
    // A target that was not there at the zoom-in keeps its flag.
    if (it != triggerMap.end()) {
      t->image->clickable = it->second;
    }
  }
}

void ViewScaleControl::Start() {
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->OnScale(this, &ViewScaleControl::OnChangeViewState);
  }
}

void ViewScaleControl::OnChangeViewState(bool isScale) {
  ViewState = isScale ? 1 : 0;
}

void ViewScaleControl::OnClick() {
  if (ViewState != 0) {
    return;
  }
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->Excute(true);
  }
}

void ViewChange::Fields(FieldVisitor& v) {
  v("control", control);
  v("nextView", nextView);
}

void ViewChange::Excute() {
  if (auto* dir = control ? control->Get<DirControl>() : nullptr) {
    dir->ChangeScene(nextView.get());
  }
}

}  // namespace er
