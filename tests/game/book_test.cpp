#include "game/ceiling/book.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped spell book in its own view, with the third potion and the bulb
// in the bag.
class BookTest : public ::testing::Test {
 protected:
  // The bag is stored here and not in Launch, so that Relaunch starts from what the game saved
  // instead of filling the bag again.
  void SetUp() override {
    t.store.SetString("bag", "potion3,bulb");
    Launch();
  }

  void Launch() {
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("book");
    potion = &rig->Entry("potion3");
    bulb = &rig->Entry("bulb");
    shelf = &rig->At("Canvas/panel/shelf");
    bookObject = &rig->View("book", "spellbook");
    book = bookObject->Get<Book>();
    ASSERT_TRUE(book != nullptr && book->reveal);
    revealObject = book->reveal.get();
    prev = &rig->View("book", "prev");
    next = &rig->View("book", "next");
  }

  void Relaunch() {
    t.Restart();
    Launch();
  }

  // A tap and a little more, so that each tap's effect has sounded on its own.
  void Press(GameObject& button) {
    t.Tap(button);
    t.Wait(0.1);
  }
  [[nodiscard]] int Count(const std::string& effect) const { return t.SoundCount(effect); }
  [[nodiscard]] BookReveal* Reveal() const { return revealObject->Get<BookReveal>(); }
  void Pour(GameObject& button) {
    Press(*next);
    Press(*next);
    ASSERT_EQ(book->state, 2);
    rig->Select(*potion);
    Press(button);
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* shelf = nullptr;
  GameObject* potion = nullptr;
  GameObject* bulb = nullptr;
  GameObject* bookObject = nullptr;
  Book* book = nullptr;
  GameObject* revealObject = nullptr;
  GameObject* prev = nullptr;
  GameObject* next = nullptr;
};

TEST_F(BookTest, PagesTurnOneAtATimeAndTheHiddenPictureIsOnOnlyAtTheLastPage) {
  struct Step {
    const char* button;
    int page;
    bool turns;
  };
  const Step steps[] = {{"prev", 0, false}, {"next", 1, true}, {"next", 2, true}, {"next", 2, false},
                        {"prev", 1, true},  {"prev", 0, true}, {"prev", 0, false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " to page " + std::to_string(s.page));
    const int sounded = Count("turnpage");
    Press(std::string(s.button) == "prev" ? *prev : *next);
    EXPECT_EQ(book->state, s.page);
    EXPECT_EQ(Count("turnpage"), sounded + (s.turns ? 1 : 0));
    EXPECT_EQ(revealObject->ActiveSelf(), s.page == 2);
    t.Wait(0.7);
    EXPECT_EQ(bookObject->image->picture, "book/page" + std::to_string(s.page) + ".svg");
    // The open page is never saved: the entry keeps the scene's page.
    EXPECT_EQ(t.store.GetInt("book|spellbook", -1), 0);
  }
}

// The last page has no forward arrow: the back arrow and the ring drawn on the page pour.
TEST_F(BookTest, EitherButtonPoursTheSelectedPotionOnTheLastPageWithoutTurning) {
  for (const char* button : {"prev", "ring"}) {
    SCOPED_TRACE(button);
    const int turned = Count("turnpage");
    Pour(std::string(button) == "prev" ? *prev : *revealObject);
    EXPECT_EQ(Count("turnpage"), turned + 2);  // the two turns to the last page, not the pour
    EXPECT_EQ(book->state, 2);
    EXPECT_TRUE(t.Sounded("bling"));
    EXPECT_FALSE(rig->InBag(*potion));
    EXPECT_EQ(potion->Parent(), shelf);
    EXPECT_EQ(rig->Saved(), "bulb");
    EXPECT_FALSE(potion->Get<BagItem>()->active);
    EXPECT_EQ(Reveal()->state, 1);
    EXPECT_EQ(t.store.GetInt("book|spellbook|reveal", -1), 1);
    // The picture fades in over 0.8 s from the tap.
    t.Wait(0.3);
    EXPECT_GT(revealObject->image->color.a, 0.3F);
    EXPECT_LT(revealObject->image->color.a, 0.8F);
    t.Wait(0.5);
    EXPECT_FLOAT_EQ(revealObject->image->color.a, 1.0F);

    // The pour used the tap; the next one turns the page back.
    Press(*prev);
    EXPECT_EQ(book->state, 1);
    EXPECT_FALSE(revealObject->ActiveSelf());

    t.store.SetString("bag", "potion3,bulb");
    t.store.SetInt("book|spellbook|reveal", 0);
    Relaunch();
  }
}

TEST_F(BookTest, WithThePotionSelectedOnAnEarlierPageTheButtonsJustTurn) {
  rig->Select(*potion);
  Press(*next);
  EXPECT_EQ(book->state, 1);
  Press(*prev);
  EXPECT_EQ(book->state, 0);
  Press(*next);
  Press(*next);
  EXPECT_EQ(book->state, 2);
  EXPECT_TRUE(rig->InBag(*potion));
  EXPECT_TRUE(potion->Get<BagItem>()->active);
  EXPECT_EQ(Reveal()->state, 0);
  EXPECT_FALSE(t.Sounded("bling"));
}

TEST_F(BookTest, AnotherEntrySelectedOnTheLastPageLeavesThePageButtonsAsTheyAre) {
  Press(*next);
  Press(*next);
  rig->Select(*bulb);
  const int turned = Count("turnpage");
  Press(*next);
  EXPECT_EQ(book->state, 2);
  EXPECT_EQ(Count("turnpage"), turned);
  Press(*prev);
  EXPECT_EQ(book->state, 1);
  EXPECT_TRUE(rig->InBag(*bulb));
  EXPECT_TRUE(rig->InBag(*potion));
  EXPECT_EQ(Reveal()->state, 0);
}

TEST_F(BookTest, AfterARestartTheBookOpensAtItsScenePageAndThePouredPictureFadesInAgain) {
  Pour(*revealObject);
  t.Wait(1);
  Relaunch();
  EXPECT_EQ(book->state, 0);
  EXPECT_FALSE(revealObject->ActiveSelf());
  EXPECT_EQ(rig->Saved(), "bulb");

  Press(*next);
  t.Tap(*next);
  ASSERT_TRUE(revealObject->ActiveSelf());
  EXPECT_EQ(Reveal()->state, 1);  // loaded when first switched on in this run
  EXPECT_FLOAT_EQ(revealObject->image->color.a, 0.0F);
  t.Wait(0.4);
  EXPECT_GT(revealObject->image->color.a, 0.3F);
  EXPECT_LT(revealObject->image->color.a, 0.8F);
  t.Wait(0.5);
  EXPECT_FLOAT_EQ(revealObject->image->color.a, 1.0F);
}

// In the game's own scene only the third potion pours: the spell book's own
// entry, selected on the last page, is no potion and turns the page back.
TEST(BookSceneTest, TheBooksOwnEntryIsNoPotion) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  GameObject* spellbook = t->FindByPath("Canvas/room/content/book/spellbook");
  GameObject* entry = t->FindByPath("Canvas/panel/Scroll View/bag/orvanebook");
  ASSERT_TRUE(spellbook != nullptr && entry != nullptr);
  Book* book = spellbook->Get<Book>();
  book->NextPage();
  book->NextPage();
  ASSERT_EQ(book->state, 2);
  t.Frames(1);
  test::SceneRig::Select(*entry);
  book->PrePage();
  EXPECT_EQ(book->state, 1);
  EXPECT_EQ(entry->Parent(), t->FindByPath("Canvas/panel/Scroll View/bag"));
  EXPECT_EQ(t.store.GetInt("book|spellbook|reveal", 0), 0);
}

// The last page reads as the last one (no forward arrow), lights the final
// box's keyhole while it lies open, and takes the pour where its ring is drawn.
TEST(BookSceneTest, TheLastPageHasNoForwardArrowLightsTheKeyholeAndPoursOnItsRing) {
  test::TestWorld t;
  t.store.SetString("bag", "potion3");
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  t.Frames(2);
  GameObject* spellbook = t->FindByPath("Canvas/room/content/book/spellbook");
  GameObject* next = t->FindByPath("Canvas/room/content/book/next");
  GameObject* keyglow = t->FindByPath("Canvas/room/content/north/wall/finalbox/keyglow");
  GameObject* reveal = t->FindByPath("Canvas/room/content/book/spellbook/reveal");
  GameObject* potion = t->FindByPath("Canvas/panel/Scroll View/bag/potion3");
  ASSERT_TRUE(spellbook != nullptr && next != nullptr && keyglow != nullptr && reveal != nullptr && potion != nullptr);
  Book* book = spellbook->Get<Book>();
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_FALSE(keyglow->ActiveSelf());

  book->NextPage();
  book->NextPage();
  ASSERT_EQ(book->state, 2);
  EXPECT_FALSE(next->ActiveSelf());
  EXPECT_TRUE(keyglow->ActiveSelf());

  // The ring is drawn on the right-hand page, a quarter of the book across from its centre.
  const Rect page = spellbook->WorldRect();
  const Vec2 ring{page.left + (page.right - page.left) * 890.0F / 1200.0F, page.Centre().y};
  ASSERT_TRUE(reveal->image && reveal->image->clickable);
  EXPECT_TRUE(reveal->HitRect().Contains(ring));
  ASSERT_EQ(reveal->buttons.onClick.size(), 1U);
  EXPECT_EQ(reveal->buttons.onClick[0].call, "Book.Pour");
  test::SceneRig::Select(*potion);
  book->Pour();
  EXPECT_EQ(t.store.GetString("bag"), "");
  EXPECT_EQ(t.store.GetInt("book|spellbook|reveal", 0), 1);
  EXPECT_EQ(book->state, 2);

  book->PrePage();
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_FALSE(keyglow->ActiveSelf());
}

}  // namespace
}  // namespace er
