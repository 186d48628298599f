#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/object.hpp"

namespace er {

enum class Ease {
  Linear,  // the tweening library's default
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

enum class LoopKind { Restart, Yoyo };

enum class TweenProperty {
  WorldPosition,
  LocalPosition,
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScale,
  Color,
};

struct TweenParams {
  ObjRef target;
  TweenProperty property = TweenProperty::LocalPosition;
  std::array<float, 4> to{};  // x, y, z (or r, g, b, a); one axis uses to[0]
  double duration = 0.0;
  Ease ease = Ease::Linear;
  int loops = 1;  // negative: forever
  LoopKind loopKind = LoopKind::Restart;
  std::function<void()> onComplete;
};

// Easing through the tweening library's curves; `t` in [0, 1].
float Eased(Ease ease, float t);

// Runs tweens on frame time. Tweens on one property run side by side; each
// frame they are applied in the order they were started, so the later wins.
class TweenRunner {
 public:
  std::uint64_t Start(TweenParams params, double now);
  void Kill(std::uint64_t id);
  void KillAllOf(const GameObject* target);
  void Tick(double now);
  [[nodiscard]] std::size_t Count() const { return tweens_.size(); }

 private:
  struct Running {
    std::uint64_t id;
    TweenParams params;
    std::array<float, 4> from;
    double startedAt;
    bool killed = false;
  };
  static std::array<float, 4> Read(const GameObject& o, TweenProperty p);
  static void Write(GameObject& o, TweenProperty p, const std::array<float, 4>& v);

  std::vector<Running> tweens_;
  std::uint64_t nextId_ = 1;
};

}  // namespace er
