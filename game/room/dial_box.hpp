#pragma once

#include <string>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// One code dial: a strip of digits that rolls on by one digit per tap. The
// strip holds 0 to 5 and a second 0 below the 5, so the roll from 5 ends on
// that second 0 and then jumps back to the first one unseen.
class PassWordControl final : public EnvItem {
  ER_BEHAVIOUR(PassWordControl)

 public:
  ObjRef password;  // the digit strip
  ObjRef box;       // carries the PassWordBox this dial belongs to
  float dy = 0.0F;  // strip offset from one digit to the next
  float sy = 0.0F;  // strip y for digit 0, read from the scene at the first frame

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // The digits, and the second 0 that a quit during the roll from 5 leaves saved.
  [[nodiscard]] bool CanReachState(int v) const override;
  void OnClick();

 private:
  void PlaceStrip();
  void FinishRoll();
  [[nodiscard]] bool ShouldTakeTapsAgain() const;
  bool rolling_ = false;
};

// A box locked by three dials; each subclass decides in Excute whether it opens.
class PassWordBox : public EnvItem {
  ER_BEHAVIOUR(PassWordBox)

 public:
  ObjRef password1;
  ObjRef password2;
  ObjRef password3;
  std::string password;  // the code: the three digits one after another

  void BaseFields(FieldVisitor& v) override;
  // The box shows what the scene gives it; subclasses bring their own first frame.
  void Start() override {}
  // Nothing moves a bare box: only its scene state counts. Subclasses declare theirs.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }

  [[nodiscard]] bool CheckPassword() const;
  // A dial asks after each finished roll.
  virtual void Excute() {}
};

}  // namespace er
