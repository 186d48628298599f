#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/dial_box.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The west code box: opens 2 s after its dials show the code, but only once
// the north wall's jigsaw is complete; the blue gem lies inside.
class WestBox final : public PassWordBox {
  ER_BEHAVIOUR(WestBox)

 public:
  ObjRef bag;
  ObjRef bluegem;
  ObjRef northJigSaw;  // the jigsaw board; its state is above 0 once complete
  RoutineHandle checkClock;

  void Fields(FieldVisitor& v) override;
  void Start() override { ChangeInfo(); }
  // Locked, open, or its gem taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void Excute() override;

  void OnClick();
  void ChangeInfo();

 private:
  [[nodiscard]] bool JigSawComplete() const;
  Routine Unlock();
  Routine ShakeLocked();
  RoutineHandle shakeClock_;
};

// The skull on the bookshelf: the second potion poured into it leaves the
// purple gem behind.
class WestSkull final : public EnvItem {
  ER_BEHAVIOUR(WestSkull)

 public:
  ObjRef potion2;  // the one potion it accepts
  ObjRef bag;
  ObjRef purplegem;
  ObjRef gem;          // the gem picture in the skull: 0 none, 1 there, 2 taken
  ObjRef skullPotion;  // the potion picture: 0 none, 1 pouring, 2 soaked in

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Empty, with its gem, or the gem taken: the pour is saved as its outcome.
  [[nodiscard]] bool CanReachState(int v) const override;

  void OnClick();
  void ChangeInfo();

 private:
  void FinishPour();
};

// A quill that flips between two pictures; nothing else.
class WestFeather final : public EnvItem {
  ER_BEHAVIOUR(WestFeather)

 public:
  // Its two pictures.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void OnClick();
  void ChangeInfo() { PlayImageList(&gameObject()); }
};

// A piece of paper lying in the open.
class WestPaper4 final : public EnvItem {
  ER_BEHAVIOUR(WestPaper4)

 public:
  ObjRef bagItem;
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override { ChangeInfo(); }
  // Lying there, or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void OnClick();
  void ChangeInfo();
};

}  // namespace er
