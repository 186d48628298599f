/*
 * Runs the crystal ball puzzle: it reads the lines drawn on the ceiling as one of three shapes and
 * lights that shape's crystal when the spells are tapped in its order. Room light events feed two
 * flags, and both must be set before an entry into the view picks a shape. The shape number stored
 * then decides which sequence the taps are compared with. A spell reports to the ball once per
 * visit, and leaving the view puts the spells back, so a wrong try is undone by going out and in
 * again.
 */
#include "game/ceiling/ball.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/ceiling/lights.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(BallBall) {}
ER_REGISTER(BallSpell) {
  ops.Add("OnClick", &BallSpell::OnClick);
}

namespace {
constexpr int kBulbs = 6;
constexpr Vec3 kCopyScale{0.7F, 0.7F, 0.7F};
constexpr Vec3 kCopyAt{0, 92, 0};
constexpr float kCrystalRest = 0.4F;
constexpr float kCrystalBright = 0.7F;
constexpr double kPulseSeconds = 0.8;
constexpr double kFizzleSeconds = 0.35;

void SetAlpha(GameObject* object, float alpha) {
  if (object != nullptr && object->image) {
    object->image->color = {1, 1, 1, alpha};
  }
}

const std::vector<int>& ListOf(const IntListMap& map, int key) {
  static const std::vector<int> kNone;
  auto it = map.find(key);
  return it == map.end() ? kNone : it->second;
}
}  // namespace

void BallBall::Fields(FieldVisitor& v) {
  v("ring", ring);
  v("crystal1", crystal1);
  v("crystal2", crystal2);
  v("crystal3", crystal3);
  v("northSwitch", northSwitch);
  v("westLight", westLight);
  v("container", container);
  v("topLight", topLight);
  v("fizzle", fizzle);
  v("password1", password1);
  v("password2", password2);
  v("password3", password3);
  v("currentPassword", currentPassword);
  v("switchOn", switchOn);
  v("lightComplete", lightComplete);
  v("lineState", lineState);
  v("lineState1Config", lineState1Config);
  v("lineState2Config", lineState2Config);
  v("lineState3Config", lineState3Config);
}

void BallBall::Start() {
  ListenToRoomLight(*this, northSwitch, westLight);
  if (auto* view = container ? container->Get<Room>() : nullptr) {
    view->OnActive(this, &BallBall::OnSceneActive);
  }
}

void BallBall::OnSwitch(bool on) {
  switchOn = on;
  Excute();
}

void BallBall::OnLampFinished() {
  lightComplete = true;
  Excute();
}

// The switch and the lamp may report in either order, since each handler sets its own flag and the
// result is worked out here from both. With one flag missing the glass takes state 0 and the ring
// alpha 0.
void BallBall::Excute() {
  const bool lit = switchOn && lightComplete;
  if (GameObject* glass = gameObject().Child("ball")) {
    if (auto* glow = glass->Get<EnvItem>()) {
      glow->SetState(lit ? 1 : 0);
      PlayImageList(glass);
    }
  }
  SetAlpha(ring.get(), lit ? 1 : 0);
}

GameObject* BallBall::LineCopy() const {
  // A copy put out earlier in this frame is still a child until the frame ends.
  for (const auto& child : gameObject().Children()) {
    if (child->name == "line" && !child->Destroyed()) {
      return child.get();
    }
  }
  return nullptr;
}

GameObject* BallBall::Crystal(int shape) const {
  switch (shape) {
    case 1: return crystal1.get();
    case 2: return crystal2.get();
    case 3: return crystal3.get();
    default: return nullptr;
  }
}

// Runs on entering and on leaving. Taps and crystals are cleared both times, before the light is
// checked, so no try carries over to the next visit. The ring is shown again here because a solved
// sequence hides it.
void BallBall::OnSceneActive(bool active) {
  Reset();
  if (!active || !switchOn || !lightComplete) {
    return;
  }
  SetAlpha(ring.get(), 1);
  if (GameObject* old = LineCopy()) {
    old->Destroy();
  }
  auto* ceiling = topLight ? topLight->Get<TopLight>() : nullptr;
  GameObject* lines = topLight ? topLight->Child("line") : nullptr;
  if (lines != nullptr) {
    GameObject& copy = world().Clone(*lines, gameObject());
    // LineCopy finds the copy by this name, both on the next entry and when HideLight removes it.
    copy.name = "line";
    copy.localScale = kCopyScale;
    copy.localPosition = kCopyAt;
  }
  // Without a ceiling every list reads as empty, which matches none of the default shapes, so the
  // state becomes 0.
  const IntListMap drawn = ceiling != nullptr ? ceiling->lightConfig : IntListMap{};
  if (EqualsConfig(lineState1Config, drawn)) {
    lineState = 1;
  } else if (EqualsConfig(lineState2Config, drawn)) {
    lineState = 2;
  } else if (EqualsConfig(lineState3Config, drawn)) {
    lineState = 3;
  } else {
    lineState = 0;
  }
}

// Lists are compared in order, so {3, 5} and {5, 3} would differ; this relies on the ceiling
// keeping its lists sorted. A key missing from a map counts as a bulb without lines.
bool BallBall::EqualsConfig(const IntListMap& a, const IntListMap& b) {
  for (int k = 1; k <= kBulbs; ++k) {
    if (ListOf(a, k) != ListOf(b, k)) {
      return false;
    }
  }
  return true;
}

void BallBall::Reset() {
  currentPassword.clear();
  for (int shape = 1; shape <= 3; ++shape) {
    if (GameObject* crystal = Crystal(shape)) {
      // A pulse still running would bring the crystal back after the visit.
      world().tweens().KillAllOf(crystal);
      SetAlpha(crystal, 0);
    }
  }
}

// The tapped names must equal the whole sequence, so later taps cannot make good an early mistake.
// With a sequence of four, the fourth tap lights the crystal or fizzles, and a fifth does neither
// because the sizes no longer match. If no shape was recognised, the length of password1 sets when
// the fizzle comes.
void BallBall::AddPassword(GameObject* d) {
  if (d == nullptr) {
    return;
  }
  currentPassword.push_back(d->name);
  const std::vector<std::string>* sequence = lineState == 1   ? &password1
                                             : lineState == 2 ? &password2
                                             : lineState == 3 ? &password3
                                                              : nullptr;
  if (sequence == nullptr || currentPassword != *sequence) {
    // A whole sequence's worth of taps that lit nothing: say so, once.
    if (currentPassword.size() == (sequence != nullptr ? sequence->size() : password1.size())) {
      Fizzle();
    }
    return;
  }
  GameObject* crystal = Crystal(lineState);
  if (crystal != nullptr) {
    // The pulse starts at 0.4 and its second loop runs back from 0.7, so the crystal stays faintly
    // visible afterwards.
    SetAlpha(crystal, kCrystalRest);
    world().StartTween({.target = crystal,
                        .property = TweenProperty::Color,
                        .to = {1, 1, 1, kCrystalBright},
                        .duration = kPulseSeconds,
                        .loops = 2,
                        .loopKind = LoopKind::Yoyo});
  }
  HideLight();
}

void BallBall::Fizzle() {
  PlaySfx(world(), "brewwrong");
  if (!fizzle) {
    return;
  }
  SetAlpha(fizzle.get(), 0);
  world().StartTween({.target = fizzle,
                      .property = TweenProperty::Color,
                      .to = {1, 1, 1, 1},
                      .duration = kFizzleSeconds,
                      .loops = 2,
                      .loopKind = LoopKind::Yoyo});
}

void BallBall::HideLight() {
  SetAlpha(ring.get(), 0);
  if (GameObject* copy = LineCopy()) {
    copy->Destroy();
  }
}

void BallSpell::Fields(FieldVisitor& v) {
  v("container", container);
  v("ball", ball);
}

void BallSpell::Start() {
  if (auto* view = container ? container->Get<Room>() : nullptr) {
    view->OnActive(this, &BallSpell::OnSceneActive);
  }
}

void BallSpell::OnSceneActive(bool active) {
  if (!active) {
    Reset();
  }
}

void BallSpell::OnClick() {
  if (state != 0) {
    return;
  }
  // The state changes before the ball is told, so a spell counts once per visit: further taps
  // return above until Reset sets it back to 0.
  SetState(1, false);
  PlayImageList(&gameObject());
  if (auto* owner = ball ? ball->Get<BallBall>() : nullptr) {
    owner->AddPassword(&gameObject());
  }
}

void BallSpell::Reset() {
  if (state != 1) {
    return;
  }
  SetState(0, false);
  PlayImageList(&gameObject());
}

}  // namespace er
