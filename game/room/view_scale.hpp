#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/listeners.hpp"
#include "game/room/env_item.hpp"

namespace er {

// A close-up inside a wall: zooming scales and moves a container of the
// wall, and switches which objects receive taps.
class ViewScale final : public Behaviour {
  ER_BEHAVIOUR(ViewScale)

 public:
  ObjRef control;
  ObjRef container;
  float scale = 1.0F;
  Vec2 position;
  std::vector<ObjRef> triggerDisableList;
  std::vector<ObjRef> triggerEnableList;
  ObjectFlags triggerDisableMap;
  ObjectFlags triggerEnableMap;
  Vec2 currentPosition;
  float currentScale = 0.0F;
  Listeners<bool> triggerScaleList;

  void Fields(FieldVisitor& v) override;

  void Excute(bool isScale);
  template <class R>
  void OnScale(R* receiver, void (R::*listener)(bool)) {
    triggerScaleList.Add(receiver, listener);
  }
  void TriggerScaleList(bool isScale) { triggerScaleList.Notify(isScale); }
  void TriggerActive(const std::vector<ObjRef>& list, ObjectFlags& triggerMap, bool isScale, const std::string& type);
};

// A plain zoom trigger: a tap zooms in once; the down arrow zooms out.
class ViewScaleControl final : public EnvItem {
  ER_BEHAVIOUR(ViewScaleControl)

 public:
  void Start() override;
  // It only zooms: its state never changes from the scene's.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }
  void OnChangeViewState(bool isScale);
  void OnClick();
};

// Changes to another view altogether, through the fade.
class ViewChange final : public Behaviour {
  ER_BEHAVIOUR(ViewChange)

 public:
  ObjRef control;
  ObjRef nextView;

  void Fields(FieldVisitor& v) override;
  void Excute();
};

}  // namespace er
