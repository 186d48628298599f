#include "game/north/table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/room/image_animation.hpp"
#include "game/room/view_scale.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;
using test::Near;

// The table with its drawer, the paper lying in it and the book holder.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch(bool rattleFrames = true) {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    book = &bags->Entry("orvanebook");
    keyEntry = &bags->Entry("key1");
    paperEntry = &bags->Entry("paper6");
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "key1,orvanebook");
    }
    rig->audio->sfxSounds.push_back({"locked", {"locked.ogg"}});
    rig->audio->sfxSounds.push_back({"lockopen", {"lockopen.ogg"}});

    GameObject& desk = rig->views["north"]->AddChild("desk");
    drawerObject = &AddPicture(desk, "drawer", {350, -200, 0}, {220, 150});
    drawer = &t.Add<EnvItem>(*drawerObject);
    auto& drawerFrames = t.Add<EnvItemImage>(*drawerObject);
    if (rattleFrames) {
      drawerFrames.ImageList = {{"shut.svg"}, {"rattle1.svg"}, {"rattle2.svg"}, {"open.svg"}};
      drawerFrames.ImageIndexList = {0, 2, 3};
    } else {
      drawerFrames.ImageList = {{"shut.svg"}};
      drawerFrames.ImageIndexList = {0};
    }
    tableObject = &AddPicture(desk, "table", {350, -200, 0}, {220, 75}, true);
    table = &t.Add<NorthTableControl>(*tableObject);
    BindClick(*tableObject, *tableObject, "NorthTableControl", "OnClick");
    // Later in the tree than the table's tap area, so it is on top of it.
    paperObject = &AddPicture(desk, "paper", {350, -170, 0}, {100, 60});
    paper = &t.Add<NorthDrawerItem>(*paperObject);
    auto& paperFrames = t.Add<EnvItemImage>(*paperObject);
    paperFrames.ImageList = {{"paper_hidden.svg"}, {"paper_shown.svg"}};
    paperFrames.ImageIndexList = {0, 1};
    BindClick(*paperObject, *paperObject, "NorthDrawerItem", "OnClick");
    table->key = keyEntry;
    table->drawer = drawerObject;
    table->item = paperObject;
    paper->bag = bags->bagObject;
    paper->item = paperEntry;

    holderObject = &AddPicture(desk, "holder", {650, -30, 0}, {200, 170}, true);
    holder = &t.Add<NorthHolder>(*holderObject);
    auto& change = t.Add<ViewChange>(*holderObject);
    change.control = &rig->dir->gameObject();
    change.nextView = rig->views["top"];
    holderBookObject = &AddPicture(*holderObject, "book", {0, 20, 0}, {180, 110});
    t.Add<EnvItem>(*holderBookObject);
    auto& bookFrames = t.Add<EnvItemImage>(*holderBookObject);
    bookFrames.ImageList = {{"holder_empty.svg"}, {"holder_book.svg"}};
    bookFrames.ImageIndexList = {0, 1};
    holder->book = book;
    holder->holderBook = holderBookObject;
    BindClick(*holderObject, *holderObject, "NorthHolder", "OnClick");

    rig->Wake();
    rig->Enter();
  }

  void Relaunch() {
    t.Restart();
    Launch();
  }

  [[nodiscard]] int Count(const std::string& effect) const {
    const auto& all = t.audio.Effects();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.name == effect; }));
  }
  [[nodiscard]] int Stored(const std::string& key) const { return t.store.GetInt(key, -1); }

  // The drawer's front, below the object that shows in the open drawer.
  [[nodiscard]] Vec2 DrawerFront() const {
    const Rect r = tableObject->WorldRect();
    return {(r.left + r.right) / 2, r.bottom + 10};
  }
  void TapDrawerFront() { t.TapAt(DrawerFront()); }

  void Unlock() {
    BagRig::Select(*keyEntry);
    TapDrawerFront();
    t.Wait(0.5);
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
  GameObject* book = nullptr;
  GameObject* keyEntry = nullptr;
  GameObject* paperEntry = nullptr;
  GameObject* drawerObject = nullptr;
  EnvItem* drawer = nullptr;
  GameObject* tableObject = nullptr;
  NorthTableControl* table = nullptr;
  GameObject* paperObject = nullptr;
  NorthDrawerItem* paper = nullptr;
  GameObject* holderObject = nullptr;
  NorthHolder* holder = nullptr;
  GameObject* holderBookObject = nullptr;
};

TEST_F(TableTest, TheLockedDrawerRattlesOnceAndIgnoresTapsUntilTheRattleEnds) {
  TapDrawerFront();
  EXPECT_EQ(table->state, 1);
  EXPECT_EQ(drawer->state, 1);
  // Each change of the drawer's picture, with the time it was shown.
  std::vector<std::pair<std::string, double>> shown{{drawerObject->image->picture, t->Time()}};
  const Vec2 front = DrawerFront();
  for (int frame = 0; frame < 90; ++frame) {
    // Taps during the rattle: pressed on one frame, released on the next.
    if (frame == 5 || frame == 15 || frame == 25) {
      t->PointerDown(front);
    } else if (frame == 6 || frame == 16 || frame == 26) {
      t->PointerUp(front);
    }
    t.Frames(1);
    if (shown.back().first != drawerObject->image->picture) {
      shown.emplace_back(drawerObject->image->picture, t->Time());
    }
  }
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[0].first, "rattle1.svg");
  EXPECT_EQ(shown[1].first, "rattle2.svg");
  EXPECT_EQ(shown[2].first, "shut.svg");
  EXPECT_NEAR(shown[1].second - shown[0].second, 0.5, 1e-6);  // the rattle's own 500 ms gap
  EXPECT_EQ(table->state, 0);
  EXPECT_EQ(drawer->state, 0);
  EXPECT_EQ(Count("locked"), 1);
  EXPECT_EQ(Stored("north|desk|table"), 0);
  EXPECT_EQ(Stored("north|desk|drawer"), 0);

  TapDrawerFront();  // locked again: a second rattle
  t.Wait(0.2);
  EXPECT_EQ(Count("locked"), 2);
}

TEST_F(TableTest, TheKeyUnlocksAndOpensTheDrawerAtOnceAndTheObjectInItCanBeTaken) {
  EXPECT_FALSE(paperObject->image->clickable);
  Unlock();
  EXPECT_TRUE(t.Sounded("lockopen"));
  EXPECT_FALSE(t.Sounded("locked"));
  EXPECT_EQ(table->state, 3);
  EXPECT_EQ(Stored("north|desk|table"), 2);
  EXPECT_EQ(bags->Saved(), "orvanebook");
  EXPECT_FALSE(keyEntry->Get<BagItem>()->active);
  EXPECT_EQ(drawer->state, 2);
  EXPECT_EQ(drawerObject->image->picture, "open.svg");
  EXPECT_TRUE(Near(tableObject->localScale, {1, 2, 1}));
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
  EXPECT_EQ(paperObject->image->picture, "paper_shown.svg");
  EXPECT_EQ(Stored("north|desk|paper"), 0);  // seen is not saved

  t.Tap(*paperObject);
  t.Wait(0.5);
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(Stored("north|desk|paper"), 2);
  EXPECT_EQ(bags->Saved(), "paper6,orvanebook");
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
  EXPECT_EQ(table->state, 3);  // the tap went to the paper, not to the drawer under it
}

TEST_F(TableTest, TapsOpenAndCloseTheUnlockedDrawerAndATakenObjectNeverComesBack) {
  Unlock();
  TapDrawerFront();  // shut
  t.Wait(0.5);
  EXPECT_EQ(table->state, 2);
  EXPECT_EQ(Stored("north|desk|table"), 2);
  EXPECT_EQ(drawerObject->image->picture, "shut.svg");
  EXPECT_TRUE(Near(tableObject->localScale, {1, 1, 1}));
  EXPECT_EQ(paper->state, 0);
  EXPECT_FALSE(paperObject->image->clickable);

  TapDrawerFront();  // open
  t.Wait(0.5);
  EXPECT_EQ(paper->state, 1);
  t.Tap(*paperObject);
  t.Wait(0.5);
  TapDrawerFront();  // shut
  t.Wait(0.5);
  TapDrawerFront();  // open
  t.Wait(0.5);
  EXPECT_EQ(table->state, 3);
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(paperObject->Parent(), rig->nouse);
}

TEST_F(TableTest, AfterARestartAnOpenDrawerIsShutAndItsObjectHiddenUntilOpened) {
  Unlock();
  ASSERT_EQ(table->state, 3);
  Relaunch();
  EXPECT_EQ(table->state, 2);
  EXPECT_EQ(drawerObject->image->picture, "shut.svg");
  EXPECT_EQ(paper->state, 0);
  EXPECT_FALSE(paperObject->image->clickable);
  EXPECT_TRUE(Near(tableObject->localScale, {1, 1, 1}));
  TapDrawerFront();
  t.Wait(0.5);
  EXPECT_EQ(table->state, 3);
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
}

TEST_F(TableTest, ADrawerWithoutRattleFramesStillAnswersTheNextTap) {
  t.Restart();
  Launch(false);
  TapDrawerFront();
  EXPECT_EQ(table->state, 0);
  t.Wait(0.3);
  TapDrawerFront();
  t.Wait(0.3);
  EXPECT_EQ(Count("locked"), 2);
}

TEST_F(TableTest, TheEmptyHolderTakesOnlyTheBook) {
  struct Case {
    const char* what;
    GameObject* selected;
  };
  const Case cases[] = {{"nothing selected", nullptr}, {"the key selected", keyEntry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.selected != nullptr) {
      BagRig::Select(*c.selected);
    }
    t.Tap(*holderObject);
    t.Wait(0.7);
    EXPECT_EQ(holder->state, 0);
    EXPECT_EQ(holderBookObject->image->picture, "holder_empty.svg");
    EXPECT_EQ(bags->Saved(), "key1,orvanebook");
    EXPECT_EQ(rig->dir->currentScene.get(), rig->views["north"]);
  }
}

TEST_F(TableTest, TheBookLaidOnTheHolderStaysThereAndEveryLaterTapOpensItsView) {
  BagRig::Select(*book);
  t.Tap(*holderObject);
  t.Wait(0.7);
  EXPECT_EQ(holder->state, 1);
  EXPECT_EQ(Stored("north|desk|holder"), 1);
  EXPECT_EQ(Stored("north|desk|holder|book"), 1);
  EXPECT_EQ(holderBookObject->image->picture, "holder_book.svg");
  EXPECT_EQ(bags->Saved(), "key1");
  EXPECT_EQ(rig->dir->currentScene.get(), rig->views["north"]);  // laying the book down changes no view

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    rig->GoTo("north");
    t.Tap(*holderObject);
    t.Wait(0.7);
    EXPECT_EQ(rig->dir->currentScene.get(), rig->views["top"]);
  }

  Relaunch();
  EXPECT_EQ(holder->state, 1);
  t.Wait(0.5);
  EXPECT_EQ(holderBookObject->image->picture, "holder_book.svg");
  EXPECT_EQ(bags->Saved(), "key1");
}

}  // namespace
}  // namespace er
