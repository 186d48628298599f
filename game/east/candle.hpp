#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The candle in its close-up: lit with the match from the bag, it gives up
// the paper tucked under it. A lit candle is heard crackling while its wall
// is shown, from the next arrival on.
class EastCandle final : public EnvItem {
  ER_BEHAVIOUR(EastCandle)

 public:
  ObjRef bag;
  ObjRef match;      // the match's bag entry
  ObjRef paper3;     // the paper's bag entry
  ObjRef container;  // the east wall, whose Room says when it is shown

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Unlit, lit, or lit with its paper taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void OnClick();

 private:
  void OnView(bool zoomed);
  void OnRoomActive(bool shown);
  void ChangeInfo();
};

}  // namespace er
