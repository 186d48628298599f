/*
 * Drives the north wall's desk in the launched scene by taps and waits, then checks states,
 * pictures, sounds and stored values. Launch builds a scene rig over one test world and fills the
 * fixture's pointers; Relaunch restarts that world and looks the objects up again while the store
 * keeps its values, which is how saved state is tested. The table's states run from 0 locked
 * through 1 rattling to 2 unlocked and shut and 3 open, and the drawer's picture and the paper's
 * state follow them.
 */
#include "game/north/table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/room/view_scale.hpp"
#include "tests/support/room_rig.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using test::FirstPicture;
using test::LastPicture;
using test::Near;

// The shipped north wall's table with its drawer, the paper lying in it and
// the book holder.
class TableTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  // Without `rattleFrames` the drawer is given one picture only, as a scene
  // listing no rattle would.
  void Launch(bool rattleFrames = true) {
    // The bag is seeded only for a new game. On a Relaunch the key exists, so what the earlier run
    // saved, such as a bag without the book, is kept.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "key1,orvanebook");
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("north", [this, rattleFrames] {
      auto* frames = rig->View("north", "wall/desk/drawer").Get<EnvItemImage>();
      if (!rattleFrames && frames != nullptr) {
        frames->ImageList.resize(1);
        frames->ImageIndexList = {0};
      }
    });
    book = &rig->Entry("orvanebook");
    keyEntry = &rig->Entry("key1");
    paperEntry = &rig->Entry("paper6");
    drawerObject = &rig->View("north", "wall/desk/drawer");
    drawer = drawerObject->Get<EnvItem>();
    tableObject = &rig->View("north", "wall/desk/table");
    table = tableObject->Get<NorthTableControl>();
    paperObject = &rig->Takeable("north", "wall/desk/paper");
    paper = paperObject->Get<NorthDrawerItem>();
    holderObject = &rig->View("north", "wall/desk/holder");
    holder = holderObject->Get<NorthHolder>();
    // Checked before the lines below dereference holderBook and the holder's components. A failed
    // ASSERT leaves Launch itself, not the function that called it.
    ASSERT_TRUE(drawer != nullptr && table != nullptr && paper != nullptr && holder != nullptr && holder->holderBook);
    holderBookObject = holder->holderBook.get();
    auto* change = holderObject->Get<ViewChange>();
    ASSERT_TRUE(change != nullptr && change->nextView);
    holderView = change->nextView.get();
    nouse = &rig->At("Canvas/room/nouse");
  }

  // The order matters: Launch builds a new rig on the restarted world and replaces the pointers
  // into the old scene, so a test must not keep its own copies across this call.
  void Relaunch() {
    t.Restart();
    Launch();
  }

  [[nodiscard]] int Count(const std::string& effect) const {
    const auto& all = t.audio.Effects();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& e) { return e.name == effect; }));
  }
  // A key that was not written gives -1, so a test that expects 0 also proves that the 0 was
  // stored.
  [[nodiscard]] int Stored(const std::string& key) const { return t.store.GetInt(key, -1); }

  // The drawer's front, below the object that shows in the open drawer.
  [[nodiscard]] Vec2 DrawerFront() const {
    // The rect is read afresh on each call, because opening the drawer doubles the table object's
    // y scale. The point lies halfway across and 10 units in from the bottom edge.
    const Rect r = tableObject->WorldRect();
    return {(r.left + r.right) / 2, r.bottom + 10};
  }
  void TapDrawerFront() { t.TapAt(DrawerFront()); }

  // Leads from the locked state 0 to the open state 3 with a single tap. It uses up the key, so a
  // test can call it once.
  void Unlock() {
    rig->Select(*keyEntry);
    TapDrawerFront();
    t.Wait(0.5);
  }

  test::TestWorld t;
  // Built from t and so declared after it: members are destroyed in reverse order, which takes the
  // rig down first.
  std::unique_ptr<test::SceneRig> rig;
  GameObject* holderView = nullptr;  // the view a tap on the holder with the book opens
  GameObject* nouse = nullptr;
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
  // First and last rattle pictures, then the shut drawer. A tap that started the rattle again
  // would raise the count of "locked" below above 1.
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(shown[0].first, FirstPicture(*drawerObject, 1));
  EXPECT_EQ(shown[1].first, LastPicture(*drawerObject, 1));
  EXPECT_EQ(shown[2].first, FirstPicture(*drawerObject, 0));
  EXPECT_NEAR(shown[1].second - shown[0].second, 0.5, 1e-6);  // the rattle's own 500 ms gap
  EXPECT_EQ(table->state, 0);
  EXPECT_EQ(drawer->state, 0);
  EXPECT_EQ(Count("locked"), 1);
  EXPECT_EQ(Stored("north|wall|desk|table"), 0);
  EXPECT_EQ(Stored("north|wall|desk|drawer"), 0);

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
  // Open is stored as 2, unlocked but shut, so a later start finds the drawer closed.
  EXPECT_EQ(Stored("north|wall|desk|table"), 2);
  EXPECT_EQ(rig->Saved(), "orvanebook");
  EXPECT_FALSE(keyEntry->Get<BagItem>()->active);
  EXPECT_EQ(drawer->state, 2);
  EXPECT_EQ(drawerObject->image->picture, FirstPicture(*drawerObject, 2));
  EXPECT_TRUE(Near(tableObject->localScale, {1, 2, 1}));
  EXPECT_EQ(paper->state, 1);
  EXPECT_TRUE(paperObject->image->clickable);
  EXPECT_EQ(paperObject->image->picture, FirstPicture(*paperObject, 1));
  EXPECT_EQ(Stored("north|wall|desk|paper"), 0);  // seen is not saved

  t.Tap(*paperObject);
  t.Wait(0.5);
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(Stored("north|wall|desk|paper"), 2);
  EXPECT_EQ(rig->Saved(), "paper6,orvanebook");
  EXPECT_EQ(paperObject->Parent(), nouse);
  EXPECT_EQ(table->state, 3);  // the tap went to the paper, not to the drawer under it
}

TEST_F(TableTest, TapsOpenAndCloseTheUnlockedDrawerAndATakenObjectNeverComesBack) {
  Unlock();
  TapDrawerFront();  // shut
  t.Wait(0.5);
  EXPECT_EQ(table->state, 2);
  EXPECT_EQ(Stored("north|wall|desk|table"), 2);
  EXPECT_EQ(drawerObject->image->picture, FirstPicture(*drawerObject, 0));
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
  // State 2, taken, outlasts shutting and opening; before the paper was taken its state went
  // between 0 and 1 with the drawer.
  EXPECT_EQ(paper->state, 2);
  EXPECT_EQ(paperObject->Parent(), nouse);
}

TEST_F(TableTest, AfterARestartAnOpenDrawerIsShutAndItsObjectHiddenUntilOpened) {
  Unlock();
  ASSERT_EQ(table->state, 3);
  Relaunch();
  // Saved while open, the table comes back from the stored 2, and the paper is 0 again because its
  // seen state was not stored.
  EXPECT_EQ(table->state, 2);
  EXPECT_EQ(drawerObject->image->picture, FirstPicture(*drawerObject, 0));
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
  // SetUp has already launched the scene with its rattle pictures, so the world is restarted
  // before the shortened one is launched.
  t.Restart();
  Launch(false);
  TapDrawerFront();
  // With a single picture there is no rattle to wait for: the state is back at 0 as soon as the
  // tap returns.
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
  // Both cases use the same scene, so the one without a selection has to come before the one that
  // selects the key.
  const Case cases[] = {{"nothing selected", nullptr}, {"the key selected", keyEntry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.selected != nullptr) {
      rig->Select(*c.selected);
    }
    t.Tap(*holderObject);
    t.Wait(0.7);
    EXPECT_EQ(holder->state, 0);
    EXPECT_EQ(holderBookObject->image->picture, FirstPicture(*holderBookObject, 0));
    EXPECT_EQ(rig->Saved(), "key1,orvanebook");
    EXPECT_EQ(rig->dir->currentScene.get(), &rig->View("north"));
  }
}

TEST_F(TableTest, TheBookLaidOnTheHolderStaysThereAndEveryLaterTapOpensItsView) {
  rig->Select(*book);
  t.Tap(*holderObject);
  t.Wait(0.7);
  EXPECT_EQ(holder->state, 1);
  EXPECT_EQ(Stored("north|wall|desk|holder"), 1);
  EXPECT_EQ(Stored("north|wall|desk|holder|holderbook"), 1);
  EXPECT_EQ(holderBookObject->image->picture, FirstPicture(*holderBookObject, 1));
  EXPECT_EQ(rig->Saved(), "key1");
  EXPECT_EQ(rig->dir->currentScene.get(), &rig->View("north"));  // laying the book down changes no view

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The tap of the first pass leaves the director on holderView, so the second pass has to go
    // back before it can tap the holder.
    rig->GoTo("north");
    t.Tap(*holderObject);
    t.Wait(0.7);
    EXPECT_EQ(rig->dir->currentScene.get(), holderView);
  }

  Relaunch();
  EXPECT_EQ(holder->state, 1);
  t.Wait(0.5);
  EXPECT_EQ(holderBookObject->image->picture, FirstPicture(*holderBookObject, 1));
  EXPECT_EQ(rig->Saved(), "key1");
}

}  // namespace
}  // namespace er
