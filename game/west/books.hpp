#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The shelf of nine numbered books: a tapped book swaps with its left
// neighbour; standing in the order 1 to 9 for 2 s sorts the shelf for good
// and brings out the paper behind it.
class WestBookSort final : public EnvItem {
  ER_BEHAVIOUR(WestBookSort)

 public:
  std::string sort;              // the book numbers from left to right
  std::vector<ObjRef> itemList;  // number order in the scene, shelf order from the first frame on
  ObjRef paper;                  // carries the WestPaper5 behind the books
  RoutineHandle checkClock;

  void Fields(FieldVisitor& v) override;
  void Start() override { InitSortBook(); }
  // Unsorted, or sorted for good.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void OnClick(int index);
  void Exchange(int a, int b);
  void SortBook();
  void InitSortBook();
  [[nodiscard]] bool Check() const;
  void ChangeInfo();

 private:
  Routine Unlock();
};

class WestBookSortItem final : public EnvItem {
  ER_BEHAVIOUR(WestBookSortItem)

 public:
  ObjRef container;  // carries the WestBookSort
  int index = 0;     // the book's place on the shelf, 0 leftmost

  void Fields(FieldVisitor& v) override;
  // Its own state never changes: only the scene's counts.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }
  void OnClick();
};

// The paper behind the books: hidden until the shelf is sorted, then taken.
class WestPaper5 final : public EnvItem {
  ER_BEHAVIOUR(WestPaper5)

 public:
  ObjRef bagItem;
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override { ChangeInfo(); }
  // Hidden, revealed or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }

  void Excute();
  void OnClick();
  void ChangeInfo();
};

// A row of books that topple one after another: the forward tap area covers
// the books still standing, the backward one those already down.
class WestBookpile final : public EnvItem {
  ER_BEHAVIOUR(WestBookpile)

 public:
  ObjRef nextControl;
  ObjRef preControl;
  float nextdx = 96.0F;
  float predx = 99.0F;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // From no book down to every book down.
  [[nodiscard]] bool CanReachState(int v) const override;

  void OnNext();
  void OnPre();
  void ChangeInfo();

 private:
  // The edges that stay put while the areas change width: the forward area
  // keeps its right edge, the backward area its left edge.
  float nextRight_ = 0.0F;
  float preLeft_ = 0.0F;
};

// A book that gives a start when tapped and settles a second later.
class WestBook final : public EnvItem {
  ER_BEHAVIOUR(WestBook)

 public:
  // At rest: only its timer ends the start it gives.
  [[nodiscard]] bool CanReachState(int v) const override { return v == 0; }
  void OnClick();

 private:
  Routine Reset();
};

}  // namespace er
