#pragma once

#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

class NorthPaper;
class NorthPaperComplete;

// The jigsaw board: six slots, each taking its own paper piece from the bag.
// The tap that fills the sixth slot completes the picture. The west code box
// opens only once this board is complete.
class NorthJigSaw final : public EnvItem {
  ER_BEHAVIOUR(NorthJigSaw)

 public:
  // Incomplete, or complete.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Complete once its picture is, or every slot holds its piece.
  [[nodiscard]] int MendedState(int sceneState) const override;
  void OnClick();

  // The slots and the completed picture among this object and its active descendants, in tree order.
  [[nodiscard]] std::vector<NorthPaper*> Slots() const;
  [[nodiscard]] NorthPaperComplete* Complete() const;
};

// One slot of the board, waiting for the piece whose bag entry is `paper`.
class NorthPaper final : public EnvItem {
  ER_BEHAVIOUR(NorthPaper)

 public:
  ObjRef paper;

  void Fields(FieldVisitor& v) override;
  // Empty, or holding its piece.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Used up once the save no longer has its piece in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;
  // Offers the selected bag entry to this slot.
  void Excute();

 private:
  void ChangeInfo();
};

// The completed picture: 0 not complete, 1 its completion playing, 2 complete.
class NorthPaperComplete final : public EnvItem {
  ER_BEHAVIOUR(NorthPaperComplete)

 public:
  ObjRef star;

  void Fields(FieldVisitor& v) override;
  // The default first frame, and the completion resumed after a quit.
  void Start() override;
  // Not complete, or complete: the completion playing is never saved.
  [[nodiscard]] bool CanReachState(int v) const override;
  void Exute();

 private:
  void ChangeInfo();
  void Finish();
  Routine Resume();
};

// The star over the board, lit once the picture is complete.
class NorthStar final : public EnvItem {
  ER_BEHAVIOUR(NorthStar)

 public:
  // Dark, or lit.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void Excute();

 private:
  void ChangeInfo();
};

}  // namespace er
