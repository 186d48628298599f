#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/east/frames.hpp"
#include "game/north/light.hpp"
#include "game/room/image_animation.hpp"
#include "game/west/light.hpp"
#include "tests/support/bag_rig.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BagRig;
using test::BindClick;

// Pictures named NAME_sSTATE[_k].svg, one range per state, `perState[s]` pictures each.
void AddFrames(test::TestWorld& t, GameObject& o, const std::vector<int>& perState) {
  auto& frames = t.Add<EnvItemImage>(o);
  int last = -1;
  for (std::size_t s = 0; s < perState.size(); ++s) {
    for (int k = 0; k < perState[s]; ++k) {
      frames.ImageList.push_back({o.name + "_s" + std::to_string(s) + "_" + std::to_string(k) + ".svg"});
    }
    last += perState[s];
    frames.ImageIndexList.push_back(last);
  }
}

// A row of three frames and the frame box on the east wall, the switch on the
// north wall and the west lamp; the row runs first -> second -> third -> box.
class EastFramesTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    rig = std::make_unique<test::RoomRig>(t);
    bags = std::make_unique<BagRig>(t, *rig->canvas);
    keyEntry = &bags->Entry("longkey");
    rig->audio->sfxSounds.push_back({"frame_slide", {"frame_slide.ogg"}});

    GameObject& northWall = rig->views["north"]->AddChild("wall");
    switchObject = &AddPicture(northWall, "switch", {72, 40, 0}, {100, 160}, true);
    lightSwitch = &t.Add<NorthSwitch>(*switchObject);
    GameObject& westWall = rig->views["west"]->AddChild("wall");
    lampObject = &AddPicture(westWall, "lamp", {0, 0, 0}, {100, 100});
    lamp = &t.Add<WestLight>(*lampObject);

    GameObject& wall = rig->views["east"]->AddChild("wall");
    wall.size = {1660, 1080};
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
      GameObject& o = AddPicture(wall, names[i], {-600.0F + 300.0F * static_cast<float>(i), 200, 0}, {200, 200}, true);
      AddFrames(t, o, {1, 2, 1, 1, 1});
      frames.push_back(&t.Add<EastFrame>(o));
      BindClick(o, o, "EastFrame", "OnClick");
    }
    boxObject = &AddPicture(wall, "box", {400, 200, 0}, {200, 200}, true);
    AddFrames(t, *boxObject, {1, 2, 1, 1, 1, 2, 1});
    box = &t.Add<EastFrameBox>(*boxObject);
    BindClick(*boxObject, *boxObject, "EastFrameBox", "OnClick");
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EastFrame& f = *frames[i];
      Wire(f);
      f.preFrame = i == 0 ? ObjRef() : ObjRef(&frames[i - 1]->gameObject());
      for (EastFrame* other : frames) {
        if (other != &f) {
          f.frameList.emplace_back(&other->gameObject());
        }
      }
    }
    Wire(*box);
    box->preFrame = &frames[2]->gameObject();
    for (EastFrame* f : frames) {
      box->frameList.emplace_back(&f->gameObject());
    }
    box->bag = bags->bagObject;
    box->longkey = keyEntry;
    rig->Wake();
    rig->Enter();
    rig->GoTo("east");
  }

  template <class T>
  void Wire(T& item) {
    item.container = rig->views["east"];
    item.northSwitch = switchObject;
    item.westLight = lampObject;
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
    for (const char* key : {"east|wall|first", "east|wall|second", "east|wall|third", "east|wall|box"}) {
      s.push_back(t.store.GetInt(key, -1));
    }
    return s;
  }

  test::TestWorld t;
  std::unique_ptr<test::RoomRig> rig;
  std::unique_ptr<BagRig> bags;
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
    EXPECT_EQ(frames[static_cast<std::size_t>(i)]->gameObject().image->picture,
              std::string(frames[static_cast<std::size_t>(i)]->gameObject().name) + "_s2_0.svg");
  }
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0, 0}));  // a row in progress is not saved
  TapBox();
  EXPECT_EQ(box->state, 2);
  EXPECT_EQ(t.SoundCount("frame_slide"), 1);
  EXPECT_EQ(boxObject->image->picture, "box_s2_0.svg");
  TapBox();
  EXPECT_TRUE(bags->InBag(*keyEntry));
  EXPECT_EQ(States(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(Stored(), (std::vector<int>{3, 3, 3, 3}));
  EXPECT_EQ(boxObject->image->picture, "box_s3_0.svg");

  // The next arrival settles the box; a tap on it then plays and returns.
  rig->GoTo("north");
  rig->GoTo("east");
  EXPECT_EQ(t.store.GetInt("east|wall|box", -1), 4);
  t.Tap(*boxObject);
  EXPECT_EQ(box->state, 5);
  t.Wait(2.5);
  EXPECT_EQ(box->state, 4);
  EXPECT_EQ(boxObject->image->picture, "box_s4_0.svg");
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
    EXPECT_EQ(o.image->picture, o.name + "_s0_0.svg");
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
  EXPECT_EQ(t.store.GetInt("east|wall|first", -1), 0);
}

TEST_F(EastFramesTest, TheBoxTappedBeforeTheRowIsDoneResetsItWithoutSliding) {
  TapFrame(0);
  TapFrame(1);
  TapBox();
  EXPECT_EQ(States(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Stored(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(boxObject->image->picture, "box_s0_0.svg");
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
  EXPECT_EQ(frames[0]->gameObject().image->picture, "first_s4_0.svg");
  EXPECT_FALSE(frames[0]->gameObject().image->clickable);
  EXPECT_EQ(boxObject->image->picture, "box_s6_0.svg");
  t.Tap(frames[0]->gameObject());  // a lit frame ignores taps
  EXPECT_EQ(frames[0]->state, 4);

  lightSwitch->OnClick();  // off: back to the plain solved pictures
  EXPECT_EQ(States(), (std::vector<int>{3, 3, 3, 4}));
  t.Wait(0.5);
  EXPECT_EQ(frames[0]->gameObject().image->picture, "first_s3_0.svg");
  EXPECT_EQ(boxObject->image->picture, "box_s4_0.svg");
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
  EXPECT_EQ(boxObject->image->picture, "box_s2_0.svg");
  TapBox();
  EXPECT_TRUE(bags->InBag(*keyEntry));
}

}  // namespace
}  // namespace er
