#include "game/room/hold_rings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/room/env_item.hpp"
#include "tests/support/room_rig.hpp"

namespace er {
namespace {

using test::AddPicture;
using test::BindClick;

// Counts its taps: what a ring promises.
class RingTapped final : public Behaviour {
  ER_BEHAVIOUR(RingTapped)

 public:
  int taps = 0;
  void OnClick() { ++taps; }
};
ER_REGISTER(RingTapped) {
  ops.Add("OnClick", &RingTapped::OnClick);
}

// The north view of a small room: a chest that takes taps, a lid over part of
// it, a vase that only sounds, a picture that takes no taps, a chest on the
// east wall out of sight.
class HoldRingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& north = *room.views["north"];
    chest = &AddPicture(north, "chest", {-300, 0, 0}, {300, 300}, true);
    counter = &t.Add<RingTapped>(*chest);
    BindClick(*chest, *chest, "RingTapped", "OnClick");
    knob = &AddPicture(*chest, "knob", {0, 0, 0}, {40, 40}, true);  // its parent answers for it
    covered = &AddPicture(north, "covered", {300, 0, 0}, {100, 100}, true);
    BindClick(*covered, *covered, "RingTapped", "OnClick");
    t.Add<RingTapped>(*covered);
    lid = &AddPicture(north, "lid", {300, 0, 0}, {200, 200}, true);  // later: on top of "covered"
    t.Add<EnvItem>(*lid);
    vase = &AddPicture(north, "vase", {0, 300, 0}, {100, 100}, true);
    t.Add<EnvItem>(*vase);
    AddPicture(north, "painting", {0, -300, 0}, {200, 200});
    GameObject& east = *room.views["east"];
    BindClick(AddPicture(east, "eastchest", {0, 0, 0}, {300, 300}, true), *chest, "RingTapped", "OnClick");

    GameObject& ringsHolder = room.canvas->AddChild("rings");
    rings = &t.Add<HoldRings>(ringsHolder);
    rings->control = room.canvas->Child("DirControl");
    rings->ring = &AddPicture(ringsHolder, "ring", {0, 0, 0}, {200, 200});
    room.Wake();
    t.Frames(1);
    room.Enter();
  }

  std::vector<std::string> Marked() const {
    std::vector<std::string> names;
    for (const ObjRef& m : rings->marked) {
      names.push_back(m->name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  int ShownRings() const {
    const auto& all = rings->gameObject().Children();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& c) { return c->ActiveSelf(); }));
  }

  test::TestWorld t;
  test::RoomRig room{t};
  GameObject* chest = nullptr;
  GameObject* knob = nullptr;
  GameObject* covered = nullptr;
  GameObject* lid = nullptr;
  GameObject* vase = nullptr;
  RingTapped* counter = nullptr;
  HoldRings* rings = nullptr;
};

TEST_F(HoldRingsTest, AHeldFingerRingsWhatATapSetsGoingAndNothingElse) {
  t->PointerDown({-1000, -400});  // a place with nothing to tap
  t.Wait(0.5);
  EXPECT_EQ(ShownRings(), 0) << "not held long enough yet";
  t.Wait(0.2);
  // The chest (once, though its knob is clickable too) and the arrows shown;
  // not the lid over "covered", not the vase that only sounds, not the
  // picture, not the east wall's chest.
  EXPECT_EQ(Marked(), (std::vector<std::string>{"chest", "left", "right", "up"}));
  EXPECT_EQ(ShownRings(), 4);
  const Rect hit = chest->HitRect();
  bool onChest = false;
  for (const auto& c : rings->gameObject().Children()) {
    if (c->ActiveSelf() && c->WorldRect().Contains(hit.Centre())) {
      onChest = true;
    }
  }
  EXPECT_TRUE(onChest);
  t->PointerUp({-1000, -400});
  t.Frames(1);
  EXPECT_EQ(ShownRings(), 0);
  EXPECT_TRUE(rings->marked.empty());
}

TEST_F(HoldRingsTest, AHoldOnSomethingIsALookNotATap) {
  const Vec2 at = chest->WorldRect().Centre();
  t->PointerDown(at);
  t.Wait(0.8);
  EXPECT_EQ(ShownRings(), 4);
  t->PointerUp(at);
  t.Frames(1);
  EXPECT_EQ(counter->taps, 0);
  t.TapAt(at);
  EXPECT_EQ(counter->taps, 1);
}

TEST_F(HoldRingsTest, InAnotherViewTheRingsFollowIt) {
  room.GoTo("east");
  t->PointerDown({-1000, -400});
  t.Wait(0.7);
  EXPECT_EQ(Marked(), (std::vector<std::string>{"eastchest", "left", "up"}));
  t->PointerUp({-1000, -400});
  t.Frames(1);
}

}  // namespace
}  // namespace er
