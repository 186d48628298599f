#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The table's locked drawer: it rattles without its key, unlocks with it, and
// then opens and closes on each tap. Only "unlocked and shut" is saved, so
// after a restart the drawer is shut.
class NorthTableControl final : public EnvItem {
  ER_BEHAVIOUR(NorthTableControl)

 public:
  ObjRef key;
  ObjRef drawer;
  ObjRef item;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Every state but the rattle, which only a running animation ends.
  [[nodiscard]] bool CanReachState(int v) const override;
  void OnClick();

 private:
  void ChangeInfo();
  void Rattle();
  void EndRattle();
  void ShowDrawer(int drawerState);
  void BringItemTo(int wanted);
};

// The object lying in the drawer: seen and tappable only while it is open.
class NorthDrawerItem final : public EnvItem {
  ER_BEHAVIOUR(NorthDrawerItem)

 public:
  ObjRef bag;
  ObjRef item;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Hidden, seen or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void OnClick();
  void Excute();

 private:
  void ChangeInfo();
};

// The book holder: takes the book from the bag, then leads to the book's view.
class NorthHolder final : public EnvItem {
  ER_BEHAVIOUR(NorthHolder)

 public:
  ObjRef book;
  ObjRef holderBook;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Empty, or holding the book.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Holding the book when its picture here says so, or the bag lacks it.
  [[nodiscard]] int MendedState(int sceneState) const override;
  void OnClick();

 private:
  void ChangeInfo();
};

}  // namespace er
