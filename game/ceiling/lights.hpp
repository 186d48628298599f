#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"
#include "game/room/room_light.hpp"

namespace er {

class TopBulb;

// The ceiling: six bulbs on a ring that the player joins with lines of light
// by tapping them one after another, while the room's light is on (the
// switch on and the west lamp finished). The lines are the answer the
// crystal ball reads; they live in memory only, so every launch starts bare.
class TopLight final : public EnvItem, public RoomLightListener {
  ER_BEHAVIOUR(TopLight)

 public:
  ObjRef northSwitch;
  ObjRef westLight;
  // Bulb a lists bulb b exactly when a line joins them; each list sorted, at most two long.
  IntListMap lightConfig{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
  int currentSelect = 0;
  bool switchOn = false;
  bool finish = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Dark, or lit by the room's light.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void OnSelect(GameObject* bulb);
  void DrawLine();
  void ChangeInfo();
  void OnSwitch(bool v) override;
  void OnLampFinished() override;
  void Excute();

  // The bulb's number: the first character left once "bulb" is taken out of its name; 0 if none.
  static int BulbNumber(const GameObject& bulb);

 private:
  [[nodiscard]] TopBulb* Bulb(int number) const;
};

// One bulb of the ceiling: 0 dead (ignores taps), 1 working and dark, 2 lit.
class TopBulb final : public EnvItem {
  ER_BEHAVIOUR(TopBulb)

 public:
  ObjRef topLight;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Dark or lit; dead too only for a bulb dead now (while the save is read,
  // that is the scene's bulb), since nothing kills a working one.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, state == 0 ? 0 : 1, 2); }

  void OnClick();
  void ChangeInfo();
  // The finished west lamp repairs the bulb for good.
  void Fixed();
  void Excute(bool select);
};

}  // namespace er
