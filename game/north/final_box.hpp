#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/dial_box.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The final box: opens 2 s after the code is set while the spell book lies
// open at its last page, records that the game is finished, and 2 s later
// brings up the ending.
class NorthBox final : public PassWordBox {
  ER_BEHAVIOUR(NorthBox)

 public:
  ObjRef book;  // carries the spell book, whose state is its open page
  ObjRef end;   // the ending screen
  RoutineHandle checkClock;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Locked or open.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void Excute() override;

 private:
  [[nodiscard]] bool BookAtLastPage() const;
  void ChangeInfo();
  Routine Unlock();
};

// The tap target that zooms the north wall onto the final box.
class NorthBoxView final : public EnvItem {
  ER_BEHAVIOUR(NorthBoxView)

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

}  // namespace er
