#pragma once

#include <string>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The door in the middle of the west wall: locked until the long key is
// used on it; once open, taps on it go to the hand that waits behind it.
class WestDoor final : public EnvItem {
  ER_BEHAVIOUR(WestDoor)

 public:
  ObjRef key;       // the key's bag entry
  ObjRef lockItem;  // the lock: 0 locked, 1 tried, 2 opening, 3 open
  ObjRef hand;      // carries the WestHand
  RoutineHandle lockClock;

  void Fields(FieldVisitor& v) override;
  void Start() override { ChangeInfo(); }
  // Locked, or open.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Open once its lock is, or the save no longer has its key in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;

  void OnClick();
  void ChangeInfo();

 private:
  Routine Lock();
  Routine UnLock();
};

// The hand behind the door trades each gem for an ingredient: the blue gem
// for the tongue, the yellow for the eye, the purple for the octopus.
class WestHand final : public EnvItem {
  ER_BEHAVIOUR(WestHand)

 public:
  ObjRef bluegem;
  ObjRef purplegem;
  ObjRef yellowgem;
  ObjRef tongue;
  ObjRef eye;
  ObjRef octopus;
  ObjRef bag;
  ObjRef badge;  // carries the BadgeControl
  RoutineHandle exchangeClock;

  void Fields(FieldVisitor& v) override;
  // Hidden, waiting, or holding out a reward; never coming out, refusing or
  // taking a gem, which only its animations end.
  [[nodiscard]] bool CanReachState(int v) const override;
  // Waiting once the door is open; holding out the last reward the trades
  // gave while the save has it neither in the bag nor taken by anyone.
  [[nodiscard]] int MendedState(int sceneState) const override;

  void Excute();
  void ExChangeItem(const ObjRef& inputItem);
  void ExchangeError();
  void ChangeInfo();

 private:
  void GiveReward(const ObjRef& reward);
  Routine ExChange();
};

}  // namespace er
