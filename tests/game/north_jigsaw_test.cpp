/*
 * Plays the shipped jigsaw through taps and checks what the objects show and what the store keeps.
 * A piece is selected in the bag and tapped onto the board, which fills that piece's slot; the
 * sixth completes the board, then the picture, then the star. Saved states carry this across a
 * relaunch, so the later cases restart the world on the same store and look the objects up afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/north/jigsaw.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

// The shipped jigsaw board with its six slots and the completed picture on
// it, and the star beside it; all six pieces and one entry of no slot in the
// bag.
class JigsawTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    // Filled only while the key is absent, so a relaunch keeps the bag as play left it.
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "paper1,paper2,paper3,paper4,paper5,paper6,key1");
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch();
    for (int k = 1; k <= 6; ++k) {
      pieces.push_back(&rig->Entry("paper" + std::to_string(k)));
      slotObjects.push_back(&rig->View("north", "wall/jigsaw/slot" + std::to_string(k)));
      slots.push_back(slotObjects.back()->Get<NorthPaper>());
      ASSERT_NE(slots.back(), nullptr);
    }
    stray = &rig->Entry("key1");
    starObject = &rig->View("north", "wall/star");
    star = starObject->Get<NorthStar>();
    boardObject = &rig->View("north", "wall/jigsaw");
    board = boardObject->Get<NorthJigSaw>();
    pictureObject = &rig->View("north", "wall/jigsaw/complete");
    picture = pictureObject->Get<NorthPaperComplete>();
    ASSERT_TRUE(star != nullptr && board != nullptr && picture != nullptr);
  }

  void Relaunch() {
    t.Restart();
    // Launch appends to these lists, and the old pointers belong to the world before the restart.
    // Leftovers would keep indexes 0 to 5 on stale objects.
    pieces.clear();
    slotObjects.clear();
    slots.clear();
    Launch();
  }

  // Selects the entry in the bag and taps the board with it.
  void Offer(GameObject& entry) {
    rig->Select(entry);
    t.Tap(*boardObject);
    t.Frames(2);
  }
  [[nodiscard]] int Placed() const {
    // A filled slot has state 1 and an empty one 0, so the sum counts the placed pieces.
    int n = 0;
    for (const NorthPaper* s : slots) {
      n += s->state;
    }
    return n;
  }
  // The default of -1 tells a key that was never saved from a saved 0.
  [[nodiscard]] int Stored(const std::string& key) const { return t.store.GetInt(key, -1); }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  std::vector<GameObject*> pieces;
  GameObject* stray = nullptr;
  GameObject* starObject = nullptr;
  NorthStar* star = nullptr;
  GameObject* boardObject = nullptr;
  NorthJigSaw* board = nullptr;
  std::vector<GameObject*> slotObjects;
  std::vector<NorthPaper*> slots;
  GameObject* pictureObject = nullptr;
  NorthPaperComplete* picture = nullptr;
};

TEST_F(JigsawTest, ATapWithNoPieceOrAStrayEntrySelectedPlacesNothing) {
  const std::size_t before = t.audio.Effects().size();  // the way into the room sounded
  t.Tap(*boardObject);
  t.Wait(0.5);
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(t.SoundCount("tap_object"), 1);
  EXPECT_EQ(t.audio.Effects().size(), before + 1);

  Offer(*stray);
  EXPECT_EQ(Placed(), 0);
  EXPECT_TRUE(rig->InBag(*stray));
  EXPECT_TRUE(stray->Get<BagItem>()->active);
}

TEST_F(JigsawTest, EachPieceGoesToItsOwnSlotWhicheverOrderTheyCome) {
  // Index k stands for paper k + 1. Index 2 is left out, so slot3 stays blank and the board
  // incomplete.
  const int order[] = {4, 1, 5, 0, 3};
  for (int k : order) {
    Offer(*pieces[static_cast<std::size_t>(k)]);
    EXPECT_EQ(slots[static_cast<std::size_t>(k)]->state, 1) << "paper" << k + 1;
    EXPECT_EQ(Stored("north|wall|jigsaw|slot" + std::to_string(k + 1)), 1);
    EXPECT_FALSE(rig->InBag(*pieces[static_cast<std::size_t>(k)]));
  }
  t.Wait(0.5);
  EXPECT_EQ(slotObjects[4]->image->picture, "north/jigsaw_piece5.svg");
  EXPECT_EQ(slotObjects[2]->image->picture, "north/blank.svg");
  // Five pieces: no completion.
  EXPECT_EQ(Placed(), 5);
  EXPECT_EQ(board->state, 0);
  EXPECT_EQ(picture->state, 0);
  EXPECT_FALSE(t.Sounded("bling"));
}

TEST_F(JigsawTest, TheSixthPieceCompletesInTheSameTapAndTheStarLightsAtTheEnd) {
  for (int k = 0; k < 5; ++k) {
    Offer(*pieces[static_cast<std::size_t>(k)]);
  }
  // Offer is not used here because it runs two frames after the tap; the checks below are about
  // what the tap itself does.
  rig->Select(*pieces[5]);
  t.Tap(*boardObject);
  EXPECT_EQ(Placed(), 6);
  EXPECT_EQ(Stored("north|wall|jigsaw"), 1);
  EXPECT_EQ(picture->state, 1);
  // State 1 lives in memory while the store still holds 0 and later gets 2, so a quit in between
  // finds the picture not yet started.
  EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 0);
  t.Wait(0.2);
  EXPECT_EQ(t.SoundCount("bling"), 1);
  EXPECT_EQ(star->state, 0);

  t.Wait(2.5);
  EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 2);
  EXPECT_EQ(Stored("north|wall|star"), 1);
  t.Wait(2.5);
  EXPECT_EQ(pictureObject->image->picture, "north/jigsaw_complete.svg");
  EXPECT_EQ(starObject->image->picture, "north/star_lit2.svg");

  // The complete board takes no more taps.
  Offer(*stray);
  t.Wait(0.5);
  EXPECT_TRUE(stray->Get<BagItem>()->active);
  EXPECT_EQ(t.SoundCount("bling"), 1);

  Relaunch();
  t.Wait(0.5);
  EXPECT_EQ(slotObjects[0]->image->picture, "north/jigsaw_piece1.svg");
  EXPECT_EQ(pictureObject->image->picture, "north/jigsaw_complete.svg");
  EXPECT_EQ(star->state, 1);
  // The star's state is back on loading, but its last picture is given time to be reached.
  t.Wait(2);
  EXPECT_EQ(starObject->image->picture, "north/star_lit2.svg");
}

// A quit while the completion plays leaves the board complete and the picture
// unfinished (or finished with the star dark); the next launch finishes it.
TEST_F(JigsawTest, AQuitDuringTheCompletionIsResumedAtTheNextLaunch) {
  struct Case {
    const char* when;
    int picture;  // what the store holds for the picture at the quit
  };
  for (const Case c : {Case{"while the picture completes", 0}, Case{"before the star lit", 2}}) {
    SCOPED_TRACE(c.when);
    t.store.DeleteAll();
    for (int k = 1; k <= 6; ++k) {
      t.store.SetInt("north|wall|jigsaw|slot" + std::to_string(k), 1);
    }
    // The key has to exist, or Launch would put all six pieces back in the bag.
    t.store.SetString("bag", "");
    t.store.SetInt("north|wall|jigsaw", 1);
    t.store.SetInt("north|wall|jigsaw|complete", c.picture);
    t.store.SetInt("north|wall|star", 0);
    Relaunch();
    // Nothing is tapped here: loading the complete board must by itself finish the picture and
    // light the star within these four seconds.
    t.Wait(4.0);
    EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 2);
    EXPECT_EQ(Stored("north|wall|star"), 1);
    EXPECT_EQ(pictureObject->image->picture, "north/jigsaw_complete.svg");
    // Resuming carries out what was left without playing the completion's sound again.
    EXPECT_FALSE(t.Sounded("bling"));
  }
}

}  // namespace
}  // namespace er
