#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The east cabinet and its close-up: three compartments, at most one open.
// Which one is open is never saved; every launch finds the cabinet shut.
class EastCabinet final : public EnvItem {
  ER_BEHAVIOUR(EastCabinet)

 public:
  ObjRef cabinet1;  // the fronts of the three compartments
  ObjRef cabinet2;
  ObjRef cabinet3;
  ObjRef paper2;  // what lies in each, carrying an EastCabinetItem
  ObjRef key1;
  ObjRef seed;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Shut, or one of the three compartments open.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 3); }
  void OnClick();
  void OnCabinet1Click() { Open(1); }
  void OnCabinet2Click() { Open(2); }
  void OnCabinet3Click() { Open(3); }
  void ChangeInfo();

 private:
  void OnView(bool zoomed);
  void Open(int compartment);
  // The glow round the cabinet (its child "hint") says there is something to
  // find: it goes out once every compartment is emptied.
  void ShowHint();
};

// An object lying in a compartment: seen and tappable only while it is open.
// Only "taken" is saved.
class EastCabinetItem final : public EnvItem {
  ER_BEHAVIOUR(EastCabinetItem)

 public:
  ObjRef item;  // its bag entry
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Hidden, seen or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void Excute(int s);
  void OnClick();

 private:
  void ChangeInfo();
};

}  // namespace er
