#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The tap target over the north window: it opens the moon close-up.
class NorthViewMoon final : public Behaviour {
  ER_BEHAVIOUR(NorthViewMoon)

 public:
  ObjRef moon;  // carries the close-up's ViewScale

  void Fields(FieldVisitor& v) override;
  void OnClick();
};

// The moon pattern slid over a 5 x 11 grid by four arrows in the close-up.
// Resting 2 s on the target cell solves it: the close-up closes by itself and
// the bat comes. Column and row are never saved, only whether it is solved.
class NorthMoon final : public EnvItem {
  ER_BEHAVIOUR(NorthMoon)

 public:
  ObjRef up;
  ObjRef down;
  ObjRef left;
  ObjRef right;
  ObjRef windowCover;
  ObjRef moonPattern;
  ObjRef bat;
  ObjRef control;
  int stateX = 0;
  int stateY = 0;
  RoutineHandle checkClock;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Unsolved, or solved.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void MoonUp();
  void MoonDown();
  void MoonLeft();
  void MoonRight();

  // Where the pattern stands for a column and row, in its parent.
  static Vec3 PatternPosition(int column, int row);

 private:
  void OnChangeViewState(bool isScale);
  void ChangeInfo();
  void SetArrowsClickable(bool clickable);
  void ChangeMoonState();
  Routine Check();
  Routine ResumeBat();
};

// The bat at the window: once the moon is solved it shows up, the window's
// background plays its passage twice, and it leaves the wing behind.
class NorthWindowBat final : public EnvItem {
  ER_BEHAVIOUR(NorthWindowBat)

 public:
  ObjRef bg;
  ObjRef batwing;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Waiting or gone: its flight is never saved.
  [[nodiscard]] bool CanReachState(int v) const override;
  void Excute();
  // At a launch after a quit during the bat's scene: plays it again, or, when
  // the background already went through both of its steps, only finishes it.
  void Resume();

 private:
  void BackgroundStep(bool save, std::function<void()> then);
  void Finish();
};

// The bat wing left on the wall, to be picked up into the bag.
class NorthBatwing final : public EnvItem {
  ER_BEHAVIOUR(NorthBatwing)

 public:
  ObjRef bag;
  ObjRef batwing;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Absent, there, or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void Excute();
  void OnClick();

 private:
  void ChangeInfo();
};

}  // namespace er
