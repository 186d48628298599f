#pragma once

#include "engine/scene/behaviour.hpp"
#include "engine/scene/listeners.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The west lamp: empty until the bulb from the bag is fitted, finished from
// then on. Puzzles elsewhere wait for it through its finished listeners; its
// light-on picture follows the north switch once the bulb is in.
class WestLight final : public EnvItem {
  ER_BEHAVIOUR(WestLight)

 public:
  ObjRef bulb;
  ObjRef northSwitch;
  ObjRef lighton;
  Listeners<> triggerFinishList;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Empty, or finished.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Used up once the save no longer has its bulb in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;

  // A listener registered on a finished lamp is called at once, inside the
  // registration, whether or not it was in the list already.
  template <class R>
  void OnFinish(R* receiver, void (R::*listener)()) {
    triggerFinishList.Add(receiver, listener);
    if (state == 1) {
      (receiver->*listener)();
    }
  }
  void TriggerFinishList() { triggerFinishList.Notify(); }
  void ChangeInfo();
  void OnClick();

 private:
  void OnSwitchChanged(bool on);
};

}  // namespace er
