#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// One spider of the east group: each tap moves it on to the next of three
// places along its thread while it wriggles. With every spider of the group
// at its own target, the player earns badge 2.
class EastSpider final : public EnvItem {
  ER_BEHAVIOUR(EastSpider)

 public:
  ObjRef spider;                   // the picture that wriggles
  std::string axial = "y";         // "y": moves up and down; "x": sideways
  int positionState = 0;           // 0 to 2; every launch starts at the scene's value
  int key = 0;                     // the target place
  std::vector<ObjRef> spiderList;  // the whole group
  ObjRef badge;                    // carries the BadgeControl
  int gapy = 250;
  int gapx = 475;
  float origin = 0.0F;  // place 0 on the axis: where the scene puts the spider

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // At rest: only its animation ends a wriggle, and every first frame rests the spider.
  [[nodiscard]] bool CanReachState(int v) const override { return v == 0; }
  void Excute();
  [[nodiscard]] bool Check() const { return positionState == key; }
  void GetBadge();

 private:
  [[nodiscard]] bool Vertical() const { return axial == "y"; }
  [[nodiscard]] float PlaceOf(int p) const;
  void EndWriggle();
  Routine SqueakSoon();
  std::uint64_t move_ = 0;
};

// The stick lying on the east wall: a tap puts it into the bag.
class EastStick final : public EnvItem {
  ER_BEHAVIOUR(EastStick)

 public:
  ObjRef stick;  // its bag entry
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Lying there, or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  void OnClick();
};

}  // namespace er
