#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/west/books.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped west wall's shelf of nine books with the paper behind them
// (the order each test chooses, set on the scene's shelf before it starts),
// the toppling row of books with its two tap areas, and the single book.
class BooksTest : public ::testing::Test {
 protected:
  void Launch(const std::string& scramble) {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("west", [this, &scramble] {
      if (auto* sort = rig->View("west", "wall/bookshelf").Get<WestBookSort>()) {
        sort->sort = scramble;
      }
    });
    paperEntry = &rig->Entry("paper5");
    shelf = rig->View("west", "wall/bookshelf").Get<WestBookSort>();
    ASSERT_NE(shelf, nullptr);
    shelfView = &rig->View("west", "wall/shelfview");
    books.clear();
    for (int k = 1; k <= 9; ++k) {
      books.push_back(&rig->View("west", "wall/bookshelf/book" + std::to_string(k)));
    }
    paperObject = &rig->Takeable("west", "wall/paper5");
    paper = paperObject->Get<WestPaper5>();
    pileObject = &rig->View("west", "wall/bookrow/pile");
    pile = pileObject->Get<WestBookpile>();
    ASSERT_TRUE(paper != nullptr && pile != nullptr && pile->nextControl && pile->preControl);
    next = pile->nextControl.get();
    pre = pile->preControl.get();
    bookObject = &rig->View("west", "wall/westbook");
    single = bookObject->Get<WestBook>();
    ASSERT_NE(single, nullptr);
    nouse = &rig->At("Canvas/room/nouse");
  }
  // The books and the paper behind them take taps in the shelf's close-up.
  void CloseUp() {
    if (rig->dir->downScale.get() != shelfView) {
      t.Tap(*shelfView);
      t.Wait(0.5);
    }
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
  void TapBook(int number) {
    CloseUp();
    t.Tap(*books[static_cast<std::size_t>(number - 1)]);
  }
  // A tap on the row and time for its sound: effects closer than 0.05 s give way to the later one.
  void TapRow(float x) {
    t.TapAt(RowPoint(x));
    t.Wait(0.1);
  }
  // The point `x` (in the row's own units) from the row's centre, in scene
  // coordinates: the wall may show the row scaled.
  [[nodiscard]] Vec2 RowPoint(float x) const {
    const Rect r = pileObject->WorldRect();
    return {r.Centre().x + x * (r.right - r.left) / pileObject->size.x, r.Centre().y};
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* shelfView = nullptr;
  GameObject* nouse = nullptr;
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
  EXPECT_EQ(t.store.GetInt("west|wall|bookshelf", -1), 1);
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
  EXPECT_EQ(t.store.GetInt("west|wall|paper5", -1), 0);

  CloseUp();
  t.Tap(*paperObject);
  EXPECT_EQ(paper->state, 2);
  EXPECT_TRUE(rig->InBag(*paperEntry));
  t.Tap(*paperObject);
  EXPECT_EQ(rig->Saved(), "paper5");
  t.Wait(0.5);
  EXPECT_EQ(paperObject->Parent(), nouse);

  Relaunch("213456789");
  EXPECT_EQ(paperObject->Parent(), nouse);
  EXPECT_EQ(rig->Saved(), "paper5");
}

TEST_F(BooksTest, HiddenPaperTakesNoTap) {
  Launch("213456789");
  paper->OnClick();
  EXPECT_EQ(paper->state, 0);
  EXPECT_FALSE(rig->InBag(*paperEntry));
}

TEST_F(BooksTest, PileAreasFollowThePositionAndStopAtBothEnds) {
  Launch("213456789");
  // The row spans x -600..600 about its centre; its areas' outer edges are where the scene puts them.
  const float nextRight = next->localPosition.x + next->size.x / 2;
  const float preLeft = pre->localPosition.x - pre->size.x / 2;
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
  EXPECT_FLOAT_EQ(next->localPosition.x + next->size.x / 2, nextRight);
  EXPECT_FLOAT_EQ(pre->localPosition.x - pre->size.x / 2, preLeft);
  TapRow(-590);
  EXPECT_EQ(pile->state, 0);

  for (int k = 0; k < 12; ++k) {
    TapRow(590);
  }
  EXPECT_EQ(pile->state, 9);
  EXPECT_EQ(t.SoundCount("bookmove"), 11);
  EXPECT_FLOAT_EQ(next->size.x, 206);
  EXPECT_FLOAT_EQ(pre->size.x, 1015);
  EXPECT_EQ(t.store.GetInt("west|wall|bookrow|pile", -1), 9);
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
  EXPECT_EQ(t.store.GetInt("west|wall|westbook", -1), 0);
  t.Tap(*bookObject);
  EXPECT_EQ(single->state, 1);
}

}  // namespace
}  // namespace er
