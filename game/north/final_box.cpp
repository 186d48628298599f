/*
 * Opens the final box once the password is right and the book is at page state 2, then brings up
 * the ending. Excute tests both and starts Unlock, which tests them again after its wait before it
 * moves state to 1, stores "end" and activates the ending object. NorthBoxView only turns a tap
 * into a zoom while not zoomed in.
 */
#include "game/north/final_box.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/ceiling/book.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(NorthBox) {}
ER_REGISTER(NorthBoxView) {
  ops.Add("OnClick", &NorthBoxView::OnClick);
}

namespace {
constexpr int kBookLastPage = 2;
}  // namespace

void NorthBox::Fields(FieldVisitor& v) {
  v("book", book);
  v("end", end);
  v("checkClock", checkClock);
}

void NorthBox::Start() {
  ChangeInfo();
}

void NorthBox::ChangeInfo() {
  if (state == 1) {
    PlayImageList(&gameObject());
  }
}

bool NorthBox::BookAtLastPage() const {
  const auto* spellBook = book ? book->Get<Book>() : nullptr;
  return spellBook != nullptr && spellBook->state == kBookLastPage;
}

void NorthBox::Excute() {
  if (state != 0 || !CheckPassword() || !BookAtLastPage()) {
    return;
  }
  // A new qualifying call restarts the wait, so one at 1.5 s moves the opening to 3.5 s. Once
  // state is 1, Excute returns early and the second wait runs undisturbed.
  StopRoutine(checkClock);
  checkClock = StartRoutine(Unlock());
}

Routine NorthBox::Unlock() {
  co_await Wait(2.0);
  // A dial rolled away or a page turned during the wait keeps the box shut.
  if (!CheckPassword() || !BookAtLastPage()) {
    checkClock = {};
    co_return;
  }
  PlaySfx(world(), "lockopen");
  IncreaseState(false);
  ChangeInfo();
  // Recorded before the second wait, so it does not depend on the ending screen being reached.
  world().store().SetInt("end", 1);
  co_await Wait(2.0);
  if (end) {
    end->SetActive(true);
  }
  checkClock = {};
}

void NorthBoxView::Start() {
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->OnScale(this, &NorthBoxView::OnChangeViewState);
  }
}

void NorthBoxView::OnChangeViewState(bool isScale) {
  ViewState = isScale ? 1 : 0;
}

void NorthBoxView::OnClick() {
  if (ViewState != 0) {
    return;
  }
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->Excute(true);
  }
}

}  // namespace er
