#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/west/books.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/west_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// The west wall's shelf of nine books with the paper behind them, the
// toppling row of books with its two tap areas, and the single book.
class BooksTest : public ::testing::Test {
 protected:
  void Launch(const std::string& scramble) {
    rig = std::make_unique<test::RoomRig>(t);
    test::AddSounds(*rig->audio, {"bookmove", "ding"});
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    paperEntry = &bags->Entry("paper5");
    GameObject& wall = rig->views["west"]->AddChild("wall");
    wall.size = {1660, 1080};

    GameObject& shelfObject = wall.AddChild("shelf");
    shelfObject.localPosition = {0, 200, 0};
    shelf = &t.Add<WestBookSort>(shelfObject);
    shelf->sort = scramble;
    books.clear();
    for (int k = 1; k <= 9; ++k) {
      GameObject& b = AddPicture(shelfObject, "book" + std::to_string(k), {0, 0, 0}, {96, 300}, true);
      auto& item = t.Add<WestBookSortItem>(b);
      item.container = &shelfObject;
      BindClick(b, b, "WestBookSortItem", "OnClick");
      shelf->itemList.emplace_back(&b);
      books.push_back(&b);
    }
    paperObject = &AddPicture(wall, "paper", {-600, -100, 0}, {100, 80});
    test::AddFrames(t, *paperObject, {1, 2});
    paper = &t.Add<WestPaper5>(*paperObject);
    paper->bagItem = paperEntry;
    paper->bag = bags->bagObject;
    BindClick(*paperObject, *paperObject, "WestPaper5", "OnClick");
    shelf->paper = paperObject;

    // The row lies at the wall's centre, 1200 wide: the backward area starts
    // at its left end, the forward area ends at its right end.
    GameObject& row = wall.AddChild("row");
    row.localPosition = {0, -300, 0};
    pileObject = &AddPicture(row, "pile", {0, 0, 0}, {1200, 200});
    test::AddFrames(t, *pileObject, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    pile = &t.Add<WestBookpile>(*pileObject);
    next = &AddPicture(row, "next", {65, 0, 0}, {1070, 200}, true);
    next->image->color = {1, 1, 1, 0};
    pre = &AddPicture(row, "pre", {-600, 0, 0}, {0, 200}, true);
    pre->image->color = {1, 1, 1, 0};
    BindClick(*next, *pileObject, "WestBookpile", "OnNext");
    BindClick(*pre, *pileObject, "WestBookpile", "OnPre");
    pile->nextControl = next;
    pile->preControl = pre;

    bookObject = &AddPicture(wall, "single", {600, 200, 0}, {100, 200}, true);
    test::AddFrames(t, *bookObject, {1, 3});
    single = &t.Add<WestBook>(*bookObject);
    BindClick(*bookObject, *bookObject, "WestBook", "OnClick");

    rig->Wake();
    rig->Enter();
    rig->GoTo("west");
  }

  void Relaunch(const std::string& scramble) {
    t.Restart();
    Launch(scramble);
  }

  // The book numbers from left to right, as the books stand.
  [[nodiscard]] std::string Standing() const {
    std::vector<std::pair<float, int>> at;
    for (std::size_t k = 0; k < books.size(); ++k) {
      at.emplace_back(books[k]->localPosition.x, static_cast<int>(k) + 1);
    }
    std::sort(at.begin(), at.end());
    std::string order;
    for (const auto& [x, number] : at) {
      order += std::to_string(number);
    }
    return order;
  }
  void TapBook(int number) { t.Tap(*books[static_cast<std::size_t>(number - 1)]); }
  // A tap on the row and time for its sound: effects closer than 0.05 s give way to the later one.
  void TapRow(float x) {
    t.TapAt(RowPoint(x));
    t.Wait(0.1);
  }
  // The point `x` from the row's centre, in scene coordinates.
  [[nodiscard]] Vec2 RowPoint(float x) const {
    const Rect r = pileObject->WorldRect();
    return {r.Centre().x + x, r.Centre().y};
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* paperEntry = nullptr;
  WestBookSort* shelf = nullptr;
  std::vector<GameObject*> books;
  GameObject* paperObject = nullptr;
  WestPaper5* paper = nullptr;
  GameObject* pileObject = nullptr;
  WestBookpile* pile = nullptr;
  GameObject* next = nullptr;
  GameObject* pre = nullptr;
  GameObject* bookObject = nullptr;
  WestBook* single = nullptr;
};

TEST_F(BooksTest, BooksStandInTheSceneOrderAndMoveLeftOnePlace) {
  Launch("472951386");
  EXPECT_EQ(Standing(), "472951386");
  EXPECT_FLOAT_EQ(books[3]->localPosition.x, -464);
  EXPECT_FLOAT_EQ(books[5]->localPosition.x, 384);
  EXPECT_EQ(books[6]->Get<WestBookSortItem>()->index, 1);
  EXPECT_FLOAT_EQ(books[6]->localPosition.y, 0);

  TapBook(7);
  t.Wait(0.1);
  EXPECT_EQ(Standing(), "742951386");
  EXPECT_EQ(shelf->sort, "742951386");
  EXPECT_EQ(t.SoundCount("bookmove"), 1);
  // The leftmost book has nowhere to go: only the tap sound.
  TapBook(7);
  t.Wait(0.2);
  EXPECT_EQ(Standing(), "742951386");
  EXPECT_EQ(t.SoundCount("bookmove"), 1);
  EXPECT_TRUE(t.Sounded("tap_object"));

  // Unsorted books are not saved: the next start has the scramble again.
  Relaunch("472951386");
  EXPECT_EQ(Standing(), "472951386");
}

TEST_F(BooksTest, TheTwoSecondWaitStartsAgainWhenTheOrderBreaks) {
  Launch("213456789");
  TapBook(1);
  ASSERT_EQ(shelf->sort, "123456789");
  t.Wait(1.5);
  // Broken within the wait, and put right again at once.
  TapBook(2);
  EXPECT_EQ(shelf->sort, "213456789");
  TapBook(1);
  EXPECT_EQ(shelf->sort, "123456789");
  t.Wait(1.8);
  EXPECT_FALSE(t.Sounded("ding"));
  EXPECT_EQ(shelf->state, 0);
  EXPECT_EQ(paper->state, 0);
  t.Wait(0.3);
  EXPECT_TRUE(t.Sounded("ding"));
  EXPECT_EQ(shelf->state, 1);
  EXPECT_EQ(t.store.GetInt("west|wall|shelf", -1), 1);
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);

  // A sorted shelf ignores its books.
  const int moves = t.SoundCount("bookmove");
  TapBook(5);
  EXPECT_EQ(t.SoundCount("bookmove"), moves);
  EXPECT_EQ(Standing(), "123456789");
}

TEST_F(BooksTest, BrokenOrderAtTheEndOfTheWaitKeepsTheShelfUnsorted) {
  Launch("213456789");
  TapBook(1);
  t.Wait(1.0);
  TapBook(2);
  t.Wait(3.0);
  EXPECT_FALSE(t.Sounded("ding"));
  EXPECT_EQ(shelf->state, 0);
}

TEST_F(BooksTest, SortedShelfBringsThePaperBackAtEveryStartUntilTaken) {
  Launch("213456789");
  TapBook(1);
  t.Wait(2.5);
  ASSERT_EQ(shelf->state, 1);
  Relaunch("213456789");
  EXPECT_EQ(Standing(), "123456789");
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
  // The revealed state belongs to the shelf, the store keeps 0.
  EXPECT_EQ(t.store.GetInt("west|wall|paper", -1), 0);

  t.Tap(*paperObject);
  EXPECT_EQ(paper->state, 2);
  EXPECT_TRUE(bags->InBag(*paperEntry));
  t.Tap(*paperObject);
  EXPECT_EQ(bags->Saved(), "paper5");
  t.Wait(0.5);
  EXPECT_EQ(paperObject->Parent(), rig->nouse);

  Relaunch("213456789");
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
  EXPECT_EQ(bags->Saved(), "paper5");
}

TEST_F(BooksTest, HiddenPaperTakesNoTap) {
  Launch("213456789");
  paper->OnClick();
  EXPECT_EQ(paper->state, 0);
  EXPECT_FALSE(bags->InBag(*paperEntry));
}

TEST_F(BooksTest, PileAreasFollowThePositionAndStopAtBothEnds) {
  Launch("213456789");
  // The row spans x -600..600 about its centre.
  EXPECT_FLOAT_EQ(next->size.x, 1070);
  EXPECT_FLOAT_EQ(pre->size.x, 0);
  // At 0 the far left end of the row is no tap area at all.
  TapRow(-590);
  EXPECT_EQ(pile->state, 0);
  EXPECT_FALSE(t.Sounded("bookmove"));
  TapRow(590);
  EXPECT_EQ(pile->state, 1);
  EXPECT_FLOAT_EQ(next->size.x, 974);
  EXPECT_FLOAT_EQ(pre->size.x, 223);
  // Each area keeps its outer edge.
  EXPECT_FLOAT_EQ(next->localPosition.x + next->size.x / 2, 600);
  EXPECT_FLOAT_EQ(pre->localPosition.x - pre->size.x / 2, -600);
  TapRow(-590);
  EXPECT_EQ(pile->state, 0);

  for (int k = 0; k < 12; ++k) {
    TapRow(590);
  }
  EXPECT_EQ(pile->state, 9);
  EXPECT_EQ(t.SoundCount("bookmove"), 11);
  EXPECT_FLOAT_EQ(next->size.x, 206);
  EXPECT_FLOAT_EQ(pre->size.x, 1015);
  EXPECT_EQ(t.store.GetInt("west|wall|row|pile", -1), 9);
  pile->OnNext();
  t.Wait(0.2);
  EXPECT_EQ(t.SoundCount("bookmove"), 11);

  Relaunch("213456789");
  EXPECT_EQ(pile->state, 9);
  EXPECT_FLOAT_EQ(pre->size.x, 1015);
  for (int k = 0; k < 9; ++k) {
    TapRow(-590);
  }
  EXPECT_EQ(pile->state, 0);
  pile->OnPre();
  EXPECT_EQ(pile->state, 0);
}

TEST_F(BooksTest, SingleBookReactsForOneSecond) {
  Launch("213456789");
  t.Tap(*bookObject);
  EXPECT_EQ(single->state, 1);
  t.Tap(*bookObject);
  t.Wait(0.5);
  EXPECT_EQ(single->state, 1);
  t.Wait(0.5);
  EXPECT_EQ(single->state, 0);
  EXPECT_EQ(t.store.GetInt("west|wall|single", -1), 0);
  t.Tap(*bookObject);
  EXPECT_EQ(single->state, 1);
}

}  // namespace
}  // namespace er
