/*
 * Turns the spell book's pages and lets the selected third potion be poured on the last one to
 * uncover the hidden picture. Each tap first tries to pour, and only a tap that poured nothing may
 * turn the page. The page is set without saving, while the uncovered picture is saved.
 */
#include "game/ceiling/book.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(Book) {
  ops.Add("PrePage", &Book::PrePage).Add("NextPage", &Book::NextPage).Add("Pour", &Book::Pour);
}
ER_REGISTER(BookReveal) {}

namespace {
constexpr int kLastPage = 2;
}  // namespace

void Book::Fields(FieldVisitor& v) {
  v("potion3", potion3);
  v("reveal", reveal);
  v("nextButton", nextButton);
  v("boxGlow", boxGlow);
}

void Book::Start() {
  ChangeInfo();
}

void Book::ChangeInfo() {
  if (state < 0 || state > kLastPage) {
    return;
  }
  PlayImageList(&gameObject());
  for (const ObjRef* shownOnLastPage : {&reveal, &boxGlow}) {
    if (*shownOnLastPage) {
      (*shownOnLastPage)->SetActive(state == kLastPage);
    }
  }
  if (nextButton) {
    nextButton->SetActive(state != kLastPage);
  }
}

// Pouring needs the last page open and the potion selected in the bag. True means the tap is
// spent: with the potion selected, the back button on page 2 pours instead of going to page 1.
bool Book::Check() {
  if (state != kLastPage) {
    return false;
  }
  BagItem* potion = SelectedEntry(potion3);
  if (potion == nullptr) {
    return false;
  }
  potion->Remove();
  if (auto* hidden = reveal ? reveal->Get<BookReveal>() : nullptr) {
    hidden->Excute();
  }
  return true;
}

void Book::PrePage() {
  // A tap that pours the potion does not turn the page.
  if (Check() || state <= 0) {
    return;
  }
  PlaySfx(world(), "turnpage");
  SetState(state - 1, false);
  ChangeInfo();
}

void Book::NextPage() {
  if (Check() || state >= kLastPage) {
    return;
  }
  PlaySfx(world(), "turnpage");
  SetState(state + 1, false);
  ChangeInfo();
}

void Book::Pour() {
  Check();
}

void BookReveal::Start() {
  ChangeInfo();
}

void BookReveal::Excute() {
  PlaySfx(world(), "bling");
  SetState(1);
  ChangeInfo();
}

void BookReveal::ChangeInfo() {
  GameObject& self = gameObject();
  if (state == 1) {
    world().StartTween({.target = &self, .property = TweenProperty::Color, .to = {1, 1, 1, 1}, .duration = 0.8});
  } else if (state == 0 && self.image) {
    // Alpha 0 is where the fade above starts from when the potion is poured later.
    self.image->color = {1, 1, 1, 0};
  }
}

}  // namespace er
