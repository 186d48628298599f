#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"
#include "game/room/room_light.hpp"

namespace er {

// The crystal ball in its own view. While the room's light is on it glows,
// and each entry into its view copies the ceiling's lines into the glass and
// works out which of three shapes they form. Tapping that shape's four
// spells in order lights its crystal, which shows one digit of the final code.
class BallBall final : public EnvItem, public RoomLightListener {
  ER_BEHAVIOUR(BallBall)

 public:
  ObjRef ring;
  ObjRef crystal1;
  ObjRef crystal2;
  ObjRef crystal3;
  ObjRef northSwitch;
  ObjRef westLight;
  ObjRef container;
  ObjRef topLight;
  // Smoke over the glass, flashed when as many spells as a sequence holds
  // have been tapped and no crystal lit: the spell visibly fails.
  ObjRef fizzle;
  // The spell sequences of shapes 1 to 3: spell items' names in tap order.
  std::vector<std::string> password1;
  std::vector<std::string> password2;
  std::vector<std::string> password3;
  std::vector<std::string> currentPassword;
  bool switchOn = false;
  bool lightComplete = false;
  int lineState = 0;
  // The target shapes, in the ceiling's form: two triangles, the ring, and a five-line figure.
  IntListMap lineState1Config{{1, {3, 5}}, {2, {4, 6}}, {3, {1, 5}}, {4, {2, 6}}, {5, {1, 3}}, {6, {2, 4}}};
  IntListMap lineState2Config{{1, {2, 6}}, {2, {1, 3}}, {3, {2, 4}}, {4, {3, 5}}, {5, {4, 6}}, {6, {1, 5}}};
  IntListMap lineState3Config{{1, {4}}, {2, {3, 6}}, {3, {2, 5}}, {4, {1}}, {5, {3, 6}}, {6, {2, 5}}};

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Its own state never changes: only the scene's counts.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }

  void AddPassword(GameObject* d);
  void Reset();
  void OnSceneActive(bool active);

  static bool EqualsConfig(const IntListMap& a, const IntListMap& b);

  void OnSwitch(bool on) override;
  void OnLampFinished() override;

 private:
  void Excute();
  void HideLight();
  void Fizzle();
  [[nodiscard]] GameObject* LineCopy() const;
  [[nodiscard]] GameObject* Crystal(int shape) const;
};

// One spell item in the ball's view: 0 not tapped, 1 tapped (lit) on this visit.
class BallSpell final : public EnvItem {
  ER_BEHAVIOUR(BallSpell)

 public:
  ObjRef container;
  ObjRef ball;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Not tapped, or tapped on this visit.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }

  void OnClick();
  void Reset();

 private:
  void OnSceneActive(bool active);
};

}  // namespace er
