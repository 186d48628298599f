#pragma once

#include <vector>

#include "engine/scene/behaviour.hpp"

namespace er {

// A finger held on the room shows a soft ring on everything of the view in
// sight (and its arrows) that a tap there would reach and set going: found by
// the same hit test the taps use, so what lies under another object, a
// finished puzzle that no longer takes taps, or decoration, gets none.
class HoldRings final : public Behaviour {
  ER_BEHAVIOUR(HoldRings)

 public:
  ObjRef control;  // the DirControl: the view in sight and its arrows
  ObjRef ring;     // the ring to copy, switched off
  float hold = 0.6F;
  std::vector<ObjRef> marked;  // what the rings shown lie on

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  [[nodiscard]] bool HasUpdate() const override { return true; }

  // What a ring would be shown on now, held or not.
  [[nodiscard]] std::vector<GameObject*> Tappable() const;

 private:
  void ShowRings(const std::vector<GameObject*>& on);
  std::vector<ObjRef> rings_;
};

}  // namespace er
