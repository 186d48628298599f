#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The spell book in its own view: three pages turned with a back and a
// forward button. Its page is never saved, so every launch opens it at the
// scene's page. On the last page the third potion can be poured on the
// hidden picture.
class Book final : public EnvItem {
  ER_BEHAVIOUR(Book)

 public:
  ObjRef potion3;  // the potion's bag entry
  ObjRef reveal;   // the hidden picture of the last page
  // The forward button, gone on the last page so that the page reads as the last one.
  ObjRef nextButton;
  // The final box's lit keyhole: the box opens only while the book lies open
  // at its last page, and this light says so on the box.
  ObjRef boxGlow;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Its three pages.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }

  void PrePage();
  void NextPage();
  // A tap on the last page's ring, where the hidden picture waits.
  void Pour();
  void ChangeInfo();

 private:
  bool Check();
};

// The hidden picture on the last page: 0 not poured yet, 1 poured (saved).
class BookReveal final : public EnvItem {
  ER_BEHAVIOUR(BookReveal)

 public:
  void Start() override;
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void Excute();
  void ChangeInfo();
};

}  // namespace er
