#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/north/jigsaw.hpp"
#include "game/room/image_animation.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// The jigsaw board with its six slots and the completed picture on it, and
// the star beside it; all six pieces and one entry of no slot in the bag.
class JigsawTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    for (int k = 1; k <= 6; ++k) {
      pieces.push_back(&bags->Entry("paper" + std::to_string(k)));
    }
    stray = &bags->Entry("key1");
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "paper1,paper2,paper3,paper4,paper5,paper6,key1");
    }
    GameObject& wall = rig->views["north"]->AddChild("wall");
    wall.size = {1660, 1080};

    starObject = &AddPicture(wall, "star", {620, 400, 0}, {100, 100});
    star = &t.Add<NorthStar>(*starObject);
    auto& starFrames = t.Add<EnvItemImage>(*starObject);
    starFrames.ImageList = {{"star_dark.svg"}, {"star_lit1.svg"}, {"star_lit2.svg"}};
    starFrames.ImageIndexList = {0, 2};

    boardObject = &AddPicture(wall, "jigsaw", {390, 270, 0}, {340, 230}, true);
    board = &t.Add<NorthJigSaw>(*boardObject);
    BindClick(*boardObject, *boardObject, "NorthJigSaw", "OnClick");
    for (int k = 0; k < 6; ++k) {
      const Vec3 at{-110.0F + 110.0F * static_cast<float>(k % 3), k < 3 ? 55.0F : -55.0F, 0};
      GameObject& slotObject = AddPicture(*boardObject, "slot" + std::to_string(k + 1), at, {110, 110});
      auto& slot = t.Add<NorthPaper>(slotObject);
      slot.paper = pieces[static_cast<std::size_t>(k)];
      auto& frames = t.Add<EnvItemImage>(slotObject);
      frames.ImageList = {{"empty.svg"}, {"piece" + std::to_string(k + 1) + ".svg"}};
      frames.ImageIndexList = {0, 1};
      slotObjects.push_back(&slotObject);
      slots.push_back(&slot);
    }
    pictureObject = &AddPicture(*boardObject, "complete", {0, 0, 0}, {330, 220});
    picture = &t.Add<NorthPaperComplete>(*pictureObject);
    auto& pictureFrames = t.Add<EnvItemImage>(*pictureObject);
    pictureFrames.ImageList = {{"none.svg"}, {"glow1.svg"}, {"glow2.svg"}, {"whole.svg"}};
    pictureFrames.ImageIndexList = {0, 2, 3};
    picture->star = starObject;

    rig->Wake();
    rig->Enter();
  }

  void Relaunch() {
    t.Restart();
    pieces.clear();
    slotObjects.clear();
    slots.clear();
    Launch();
  }

  // Selects the entry in the bag and taps the board with it.
  void Offer(GameObject& entry) {
    BagRig::Select(entry);
    t.Tap(*boardObject);
    t.Frames(2);
  }
  [[nodiscard]] int Placed() const {
    int n = 0;
    for (const NorthPaper* s : slots) {
      n += s->state;
    }
    return n;
  }
  [[nodiscard]] int Stored(const std::string& key) const { return t.store.GetInt(key, -1); }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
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
  t.Tap(*boardObject);
  t.Wait(0.5);
  EXPECT_EQ(Placed(), 0);
  EXPECT_EQ(t.SoundCount("tap_object"), 1);
  EXPECT_EQ(t.audio.Effects().size(), 1U);

  Offer(*stray);
  EXPECT_EQ(Placed(), 0);
  EXPECT_TRUE(bags->InBag(*stray));
  EXPECT_TRUE(stray->Get<BagItem>()->active);
}

TEST_F(JigsawTest, EachPieceGoesToItsOwnSlotWhicheverOrderTheyCome) {
  const int order[] = {4, 1, 5, 0, 3};
  for (int k : order) {
    Offer(*pieces[static_cast<std::size_t>(k)]);
    EXPECT_EQ(slots[static_cast<std::size_t>(k)]->state, 1) << "paper" << k + 1;
    EXPECT_EQ(Stored("north|wall|jigsaw|slot" + std::to_string(k + 1)), 1);
    EXPECT_FALSE(bags->InBag(*pieces[static_cast<std::size_t>(k)]));
  }
  t.Wait(0.5);
  EXPECT_EQ(slotObjects[4]->image->picture, "piece5.svg");
  EXPECT_EQ(slotObjects[2]->image->picture, "empty.svg");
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
  BagRig::Select(*pieces[5]);
  t.Tap(*boardObject);
  EXPECT_EQ(Placed(), 6);
  EXPECT_EQ(Stored("north|wall|jigsaw"), 1);
  EXPECT_EQ(picture->state, 1);
  EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 0);
  t.Wait(0.2);
  EXPECT_EQ(t.SoundCount("bling"), 1);
  EXPECT_EQ(star->state, 0);

  t.Wait(2.5);
  EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 2);
  EXPECT_EQ(Stored("north|wall|star"), 1);
  t.Wait(2.5);
  EXPECT_EQ(pictureObject->image->picture, "whole.svg");
  EXPECT_EQ(starObject->image->picture, "star_lit2.svg");

  // The complete board takes no more taps.
  Offer(*stray);
  t.Wait(0.5);
  EXPECT_TRUE(stray->Get<BagItem>()->active);
  EXPECT_EQ(t.SoundCount("bling"), 1);

  Relaunch();
  t.Wait(0.5);
  EXPECT_EQ(slotObjects[0]->image->picture, "piece1.svg");
  EXPECT_EQ(pictureObject->image->picture, "whole.svg");
  EXPECT_EQ(star->state, 1);
  t.Wait(2);
  EXPECT_EQ(starObject->image->picture, "star_lit2.svg");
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
    t.store.SetString("bag", "");
    t.store.SetInt("north|wall|jigsaw", 1);
    t.store.SetInt("north|wall|jigsaw|complete", c.picture);
    t.store.SetInt("north|wall|star", 0);
    Relaunch();
    t.Wait(4.0);
    EXPECT_EQ(Stored("north|wall|jigsaw|complete"), 2);
    EXPECT_EQ(Stored("north|wall|star"), 1);
    EXPECT_EQ(pictureObject->image->picture, "whole.svg");
    EXPECT_FALSE(t.Sounded("bling"));
  }
}

}  // namespace
}  // namespace er
