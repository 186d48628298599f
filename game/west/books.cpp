/*
 * Lets the player sort the shelf by swapping neighbouring books, topple a row of books forwards
 * and back, and take the paper that the sorted shelf brings out. A book's tap goes through its
 * container to WestBookSort, which swaps the sort string and itemList together and starts a timer
 * when the order is right. Once the timer confirms the order, the shelf calls Excute on
 * WestPaper5; a shelf already sorted does so at start.
 */
#include "game/west/books.hpp"

#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"

namespace er {

ER_REGISTER(WestBookSort) {}
ER_REGISTER(WestBookSortItem) {
  ops.Add("OnClick", &WestBookSortItem::OnClick);
}
ER_REGISTER(WestPaper5) {
  ops.Add("OnClick", &WestPaper5::OnClick);
}
ER_REGISTER(WestBookpile) {
  ops.Add("OnNext", &WestBookpile::OnNext);
  ops.Add("OnPre", &WestBookpile::OnPre);
}
ER_REGISTER(WestBook) {
  ops.Add("OnClick", &WestBook::OnClick);
}

namespace {
constexpr const char* kSorted = "123456789";
constexpr float kBookStep = 106.0F;
constexpr float kFirstBookX = -464.0F;
constexpr double kSettleSeconds = 2.0;

constexpr float kNextWidth = 1070.0F;
constexpr float kPreWidth = 124.0F;
constexpr int kLastPile = 9;
}  // namespace

void WestBookSort::Fields(FieldVisitor& v) {
  v("sort", sort);
  v("itemList", itemList);
  v("paper", paper);
  v("checkClock", checkClock);
}

// Turns itemList from number order into shelf order, so it must run only once: a second pass would
// take shelf places for book numbers. With sort starting "31", book 3 from itemList[2] goes
// leftmost and book 1 from itemList[0] comes next. State 1 overrides whatever arrangement sort
// held.
void WestBookSort::InitSortBook() {
  if (state == 1) {
    sort = kSorted;
  }
  std::vector<ObjRef> shelf;
  for (char c : sort) {
    const int d = c - '0';
    // A damaged arrangement keeps the books it can place and drops the rest.
    if (d >= 1 && static_cast<std::size_t>(d) <= itemList.size()) {
      shelf.push_back(itemList[static_cast<std::size_t>(d) - 1]);
    }
  }
  itemList = std::move(shelf);
  SortBook();
  ChangeInfo();
}

void WestBookSort::SortBook() {
  for (std::size_t i = 0; i < itemList.size(); ++i) {
    GameObject* book = itemList[i].get();
    if (book == nullptr) {
      continue;
    }
    if (auto* item = book->Get<WestBookSortItem>()) {
      item->index = static_cast<int>(i);
    }
    // The first book stands at -464 and the ninth at 106 * 8 - 464 = 384; a null entry leaves a
    // gap.
    book->localPosition.x = kBookStep * static_cast<float>(i) + kFirstBookX;
  }
}

void WestBookSort::OnClick(int index) {
  // Index 0 has no left neighbour to swap with, and a sorted shelf no longer moves.
  if (index <= 0 || state != 0 || static_cast<std::size_t>(index) >= itemList.size()) {
    return;
  }
  PlaySfx(world(), "bookmove");
  Exchange(index, index - 1);
}

void WestBookSort::Exchange(int a, int b) {
  const auto ia = static_cast<std::size_t>(a);
  const auto ib = static_cast<std::size_t>(b);
  std::swap(itemList[ia], itemList[ib]);
  if (ia < sort.size() && ib < sort.size()) {
    std::swap(sort[ia], sort[ib]);
  }
  SortBook();
  if (Check()) {
    // A fresh match restarts the wait, so swapping away and back within it costs the full 2 s
    // again.
    StopRoutine(checkClock);
    checkClock = StartRoutine(Unlock());
  }
}

bool WestBookSort::Check() const {
  return sort == kSorted;
}

Routine WestBookSort::Unlock() {
  co_await Wait(kSettleSeconds);
  checkClock = {};
  // A book moved during the wait leaves the shelf unsorted.
  if (!Check()) {
    co_return;
  }
  PlaySfx(world(), "ding");
  IncreaseState();
  ChangeInfo();
}

void WestBookSort::ChangeInfo() {
  if (state != 1) {
    return;
  }
  if (auto* note = paper ? paper->Get<WestPaper5>() : nullptr) {
    note->Excute();
  }
}

void WestBookSortItem::Fields(FieldVisitor& v) {
  v("container", container);
  v("index", index);
}

void WestBookSortItem::OnClick() {
  if (auto* shelf = container ? container->Get<WestBookSort>() : nullptr) {
    shelf->OnClick(index);
  }
}

void WestPaper5::Fields(FieldVisitor& v) {
  v("bagItem", bagItem);
  v("bag", bag);
}

void WestPaper5::Excute() {
  // A paper already taken is at 2, so the sorted shelf's call at start cannot bring it back.
  if (state != 0) {
    return;
  }
  // Revealed again at every start by the sorted shelf, so never saved.
  SetState(1, false);
  ChangeInfo();
}

void WestPaper5::ChangeInfo() {
  switch (state) {
    case 2: Remove(); break;
    case 1:
      PlayImageList(&gameObject());
      if (gameObject().image) {
        gameObject().image->clickable = true;
      }
      break;
    default: break;
  }
}

void WestPaper5::OnClick() {
  if (state != 1) {
    return;
  }
  if (!TakeIntoBag(*this, "paper", bag, bagItem, &gameObject(), 2)) {
    return;
  }
  ChangeInfo();
}

void WestBookpile::Fields(FieldVisitor& v) {
  v("nextControl", nextControl);
  v("preControl", preControl);
  v("nextdx", nextdx);
  v("predx", predx);
}

bool WestBookpile::CanReachState(int v) const {
  return StateIn(v, 0, kLastPile);
}

void WestBookpile::Start() {
  // The fixed edges are taken from the scene's layout before ChangeInfo resizes the areas;
  // localPosition.x counts as the centre.
  if (nextControl) {
    nextRight_ = nextControl->localPosition.x + nextControl->size.x / 2;
  }
  if (preControl) {
    preLeft_ = preControl->localPosition.x - preControl->size.x / 2;
  }
  ChangeInfo();
}

// With the default steps and 3 books down, the forward area is 1070 - 96 * 3 = 782 wide and the
// backward one 99 * 3 + 124 = 421. At 0 the backward area has no width, as no book is down.
void WestBookpile::ChangeInfo() {
  if (GameObject* next = nextControl.get()) {
    next->size.x = kNextWidth - nextdx * static_cast<float>(state);
    next->localPosition.x = nextRight_ - next->size.x / 2;
  }
  if (GameObject* pre = preControl.get()) {
    pre->size.x = state == 0 ? 0.0F : predx * static_cast<float>(state) + kPreWidth;
    pre->localPosition.x = preLeft_ + pre->size.x / 2;
  }
  if (state >= 0 && state <= kLastPile) {
    PlayImageList(&gameObject());
  }
}

void WestBookpile::OnNext() {
  if (state >= kLastPile) {
    return;
  }
  PlaySfx(world(), "bookmove");
  IncreaseState();
  ChangeInfo();
}

void WestBookpile::OnPre() {
  if (state <= 0) {
    return;
  }
  PlaySfx(world(), "bookmove");
  DecreaseState();
  ChangeInfo();
}

void WestBook::OnClick() {
  if (state != 0) {
    return;
  }
  // State 1 turns further taps away until Reset brings it back to 0.
  SetState(1, false);
  PlayImageList(&gameObject());
  StartRoutine(Reset());
}

Routine WestBook::Reset() {
  co_await Wait(1.0);
  DecreaseState(false);
  PlayImageList(&gameObject());
}

}  // namespace er
