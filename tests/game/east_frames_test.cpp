#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/frames.hpp"
#include "game/north/light.hpp"
#include "game/room/image_animation.hpp"
#include "game/west/light.hpp"
#include "tests/support/scene_rig.hpp"

namespace er {
namespace {

using test::FirstPicture;

// The shipped row of three frames and the frame box on the east wall, the
// switch on the north wall and the west lamp; the row runs frame1 -> frame2 ->
// frame3 -> box.
class EastFramesTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    if (!t.store.HasKey("bag")) {
      t.store.SetString("bag", "");  // without the book a new game starts with
    }
    rig = std::make_unique<test::SceneRig>(t);
    rig->Launch("east");
    keyEntry = &rig->Entry("longkey");
    switchObject = &rig->View("north", "wall/switch");
    lightSwitch = switchObject->Get<NorthSwitch>();
    lampObject = &rig->View("west", "wall/lamp");
    lamp = lampObject->Get<WestLight>();
    ASSERT_TRUE(lightSwitch != nullptr && lamp != nullptr);
    for (const char* name : {"frame1", "frame2", "frame3"}) {
      frames.push_back(rig->View("east", std::string("wall/frames/") + name).Get<EastFrame>());
      ASSERT_NE(frames.back(), nullptr);
    }
    boxObject = &rig->View("east", "wall/frames/framebox");
    box = boxObject->Get<EastFrameBox>();
    ASSERT_NE(box, nullptr);
  }

  void Relaunch() {
    t.Restart();
    frames.clear();
    Launch();
  }

  void TapFrame(int i) {
    t.Tap(frames[static_cast<std::size_t>(i)]->gameObject());
    t.Wait(1.5);
  }
  void TapBox() {
    t.Tap(*boxObject);
    t.Wait(2.5);
  }
  void SolveRow() {
    for (int i = 0; i < 3; ++i) {
      TapFrame(i);
    }
    TapBox();
    TapBox();
  }
  void FinishLamp() {
    lamp->state = 1;
    lamp->TriggerFinishList();
  }

  [[nodiscard]] std::vector<int> States() const {
    std::vector<int> s;
    for (const EastFrame* f : frames) {
      s.push_back(f->state);
    }
    s.push_back(box->state);
    return s;
  }
  [[nodiscard]] std::vector<int> Stored() const {
    std::vector<int> s;
    for (const char* key : {"east|wall|frames|frame1", "east|wall|frames|frame2", "east|wall|frames|frame3",
                            "east|wall|frames|framebox"}) {
      s.push_back(t.store.GetInt(key, -1));
    }
    return s;
  }

  test::TestWorld t;
  std::unique_ptr<test::SceneRig> rig;
  GameObject* keyEntry = nullptr;
  GameObject* switchObject = nullptr;
  NorthSwitch* lightSwitch = nullptr;
  GameObject* lampObject = nullptr;
  WestLight* lamp = nullptr;
  std::vector<EastFrame*> frames;
  GameObject* boxObject = nullptr;
  EastFrameBox* box = nullptr;
};

TEST_F(EastFramesTest, TheRowInOrderSlidesTheBoxOpenAndItsKeySolvesTheRow) {
  for (int i = 0; i < 3; ++i) {
    TapFrame(i);
    EXPECT_EQ(frames[static_cast<std::size_t>(i)]->state, 2);
    const GameObject& o = frames[static_cast<std::size_t>(i)]->gameObject();
    EXPECT_EQ(o.image->picture, FirstPicture(o, 2));
  }
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0, 0}));  // a row in progress is not saved
  TapBox();
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(t.SoundCount("frame_slide"), 1);
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 2));
  TapBox();
  EXPECT_TRUE(rig->InBag(*keyEntry));
  EXPECT_EQ(States(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(Stored(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 3));

  // The next arrival settles the box; a tap on it then plays and returns.
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_EQ(t.store.GetInt("east|wall|frames|framebox", -1), 4);
  t.Tap(*boxObject);
  EXPECT_EQ(box->state, 5);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 4);
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 4));
}

TEST_F(EastFramesTest, AFrameTappedOutOfTurnForgetsTheWholeRow) {
  struct Case {
    const char* what;
    std::vector<int> taps;
  };
  const Case cases[] = {
      {"the second first", {1}},
      {"the third after the first", {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i : c.taps) {
      TapFrame(i);
    }
    const int wrong = c.taps.back();
    EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0, 0}));
    // The wrong frame ends its wobble on its resting picture.
    const GameObject& o = frames[static_cast<std::size_t>(wrong)]->gameObject();
    EXPECT_EQ(o.image->picture, FirstPicture(o, 0));
  }
  EXPECT_EQ(t.SoundCount("frame_slide"), 0);
}

TEST_F(EastFramesTest, AFrameTappedAgainIsNotInOrderWhileItWobbles) {
  TapFrame(0);
  t.Tap(frames[0]->gameObject());
  EXPECT_EQ(frames[0]->state, 1);
  t.Tap(frames[0]->gameObject());  // a wobbling frame ignores taps
  EXPECT_EQ(frames[0]->state, 1);
  t.Tap(frames[1]->gameObject());  // finds the first one wobbling
  EXPECT_EQ(frames[1]->state, 0);
  EXPECT_EQ(t.store.GetInt("east|wall|frames|frame1", -1), 0);
}

TEST_F(EastFramesTest, TheBoxTappedBeforeTheRowIsDoneResetsItWithoutSliding) {
  TapFrame(0);
  TapFrame(1);
  TapBox();
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 0));
  EXPECT_EQ(t.SoundCount("frame_slide"), 0);
}

TEST_F(EastFramesTest, TheLastFrameTappedAgainWhileTheBoxShakesShutsOnlyTheBox) {
  for (int i = 0; i < 3; ++i) {
    TapFrame(i);
  }
  t.Tap(*boxObject);
  t.Wait(0.5);
  t.Tap(frames[2]->gameObject());  // back to its wobble: no longer in order when the box looks
  t.Wait(2.5);
  EXPECT_EQ(box->state, 0);  // not left shaking for good
  EXPECT_EQ(t.SoundCount("frame_slide"), 0);
  EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 0}));  // the row keeps its taps
  TapBox();
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(t.SoundCount("frame_slide"), 1);
}

TEST_F(EastFramesTest, ComingBackToTheWallForgetsAHalfTappedRowButNotAnOpenBox) {
  TapFrame(0);
  TapFrame(1);
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
  for (int i = 0; i < 3; ++i) {
    TapFrame(i);
  }
  TapBox();
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_EQ(box->state, 2);
  Relaunch();  // a box slid open without its key taken comes back shut
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(EastFramesTest, SolvedFramesLightWithTheSwitchOnlyOnceTheLampIsFinished) {
  SolveRow();
  rig->GoTo("north");
  lightSwitch->OnClick();  // on, but the west lamp is still empty
  rig->GoTo("east");
  EXPECT_EQ(States(), (std::vector<int>{3, 3, 3, 4}));
  FinishLamp();  // lights at once, with no tap on the switch
  EXPECT_EQ(States(), (std::vector<int>{4, 4, 4, 6}));
  t.Wait(0.5);
  EXPECT_EQ(frames[0]->gameObject().image->picture, FirstPicture(frames[0]->gameObject(), 4));
  EXPECT_FALSE(frames[0]->gameObject().image->clickable);
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 6));
  t.Tap(frames[0]->gameObject());  // a lit frame ignores taps
  EXPECT_EQ(frames[0]->state, 4);

  lightSwitch->OnClick();  // off: back to the plain solved pictures
  EXPECT_EQ(States(), (std::vector<int>{3, 3, 3, 4}));
  t.Wait(0.5);
  EXPECT_EQ(frames[0]->gameObject().image->picture, FirstPicture(frames[0]->gameObject(), 3));
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 4));
  EXPECT_EQ(Stored(), (std::vector<int>{3, 3, 3, 4}));
}

TEST_F(EastFramesTest, ALampFinishedBeforeLaunchIsKnownFromTheStart) {
  SolveRow();
  t.store.SetInt("west|wall|lamp", 1);
  Relaunch();
  for (const EastFrame* f : frames) {
    EXPECT_TRUE(f->lightComplete);
  }
  EXPECT_TRUE(box->lightComplete);
  EXPECT_EQ(box->state, 4);  // settled at the arrival
  lightSwitch->OnClick();
  EXPECT_EQ(States(), (std::vector<int>{4, 4, 4, 6}));
}

TEST_F(EastFramesTest, TheRowFinishedWhileAnEarlyTappedBoxShakesSlidesItOpenAtTheShakesEnd) {
  TapFrame(0);
  t.Tap(*boxObject);  // too early: the row is forgotten, the box shakes
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
  t.Wait(0.1);
  for (EastFrame* f : frames) {
    t.Tap(f->gameObject());
  }
  EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 0}));
  t.Wait(2.5);
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(t.SoundCount("frame_slide"), 1);
  EXPECT_EQ(boxObject->image->picture, FirstPicture(*boxObject, 2));
  TapBox();
  EXPECT_TRUE(rig->InBag(*keyEntry));
}

}  // namespace
}  // namespace er
