/*
 * Moves properties of game objects from their value at the start towards a target value over time.
 * Start records the current value, and each Tick works out the progress from the time since then,
 * eases it and writes the blended value back. Since progress comes from the start time and is not
 * summed up per tick, uneven ticks add no drift. Finished and killed tweens are only flagged at
 * first and leave the list near the end of Tick, after which the completion actions run.
 */
#include "engine/time/tween.hpp"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>

namespace er {

namespace {
// Counted in passes here, not seconds: a tween that is 0.9999995 through its last pass is finished
// in this tick and not the next.
constexpr double kTimeSlack = 1e-6;
using E = tweeny::easing;
}  // namespace

// Maps progress from 0 to 1 onto the curve. The Back curves overshoot, so the result can lie
// outside that range and the property briefly passes its end value.
float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return E::linear.run(t, 0.0F, 1.0F);
    case Ease::InQuad: return E::quadraticIn.run(t, 0.0F, 1.0F);
    case Ease::OutQuad: return E::quadraticOut.run(t, 0.0F, 1.0F);
    case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0F, 1.0F);
    case Ease::InCubic: return E::cubicIn.run(t, 0.0F, 1.0F);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.0F, 1.0F);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.0F, 1.0F);
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.0F, 1.0F);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0F, 1.0F);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0F, 1.0F);
    case Ease::InBack: return E::backIn.run(t, 0.0F, 1.0F);
    case Ease::OutBack: return E::backOut.run(t, 0.0F, 1.0F);
    case Ease::InOutBack: return E::backInOut.run(t, 0.0F, 1.0F);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.0F, 1.0F);
  }
  return t;
}

// Returns 0 when the target is already gone. The starting value is read now, not at the first
// tick, and the property itself is not written before Tick.
std::uint64_t TweenRunner::Start(TweenParams params, double now) {
  const std::uint64_t id = nextId_++;
  GameObject* target = params.target.get();
  if (target == nullptr) {
    return 0;
  }
  const std::array<float, 4> from = Read(*target, params.property);
  tweens_.push_back({id, std::move(params), from, now});
  return id;
}

// Only sets a flag, so the list does not shrink here; the next Tick skips the tween and removes
// it. The property stays where it is and the completion action does not run.
void TweenRunner::Kill(std::uint64_t id) {
  for (Running& t : tweens_) {
    if (t.id == id) {
      t.killed = true;
    }
  }
}

void TweenRunner::KillAllOf(const GameObject* target) {
  for (Running& t : tweens_) {
    if (t.params.target.get() == target) {
      t.killed = true;
    }
  }
}

void TweenRunner::Tick(double now) {
  // Completion actions may start tweens; those join after this tick's list.
  const std::size_t count = tweens_.size();
  std::vector<std::function<void()>> completions;
  for (std::size_t i = 0; i < count; ++i) {
    Running& t = tweens_[i];
    GameObject* target = t.params.target.get();
    // The target is looked up again each tick, as the object may have been destroyed since. Its
    // tween then ends without a completion action.
    if (t.killed || target == nullptr) {
      t.killed = true;
      continue;
    }
    // A duration of zero would divide by zero; this way such a tween finishes as soon as any
    // noticeable time has passed.
    const double duration = std::max(t.params.duration, 1e-9);
    const double elapsed = now - t.startedAt;
    const double passes = elapsed / duration;
    const bool forever = t.params.loops < 0;
    // With a duration of 0.5 and 3 loops, 1.25 seconds give 2.5 passes: pass 2, halfway. At 1.5
    // seconds it is done and set to the exact end of pass 2, however late the tick comes.
    const bool done = !forever && passes + kTimeSlack >= static_cast<double>(t.params.loops);
    double pass = 0.0;
    double frac = 0.0;
    if (done) {
      pass = static_cast<double>(t.params.loops - 1);
      frac = 1.0;
    } else {
      pass = std::floor(passes + kTimeSlack);
      // The slack can round up to the next pass a little early, which makes the difference
      // slightly negative; the clamp turns that into 0.
      frac = std::clamp(passes - pass, 0.0, 1.0);
    }
    // Odd passes run backwards, so a quarter of the way into pass 1 counts as 0.75. A Yoyo tween
    // with 2 loops therefore ends at its starting value.
    if (t.params.loopKind == LoopKind::Yoyo && static_cast<std::int64_t>(pass) % 2 == 1) {
      frac = 1.0 - frac;
    }
    const float k = Eased(t.params.ease, static_cast<float>(frac));
    std::array<float, 4> v{};
    for (std::size_t c = 0; c < 4; ++c) {
      v[c] = Lerp(t.from[c], t.params.to[c], k);
    }
    Write(*target, t.params.property, v);
    if (done) {
      t.killed = true;
      if (t.params.onComplete) {
        completions.push_back(std::move(t.params.onComplete));
      }
    }
  }
  std::erase_if(tweens_, [](const Running& t) { return t.killed; });
  // Runs after the loop and the removal, because an action that calls Start may reallocate the
  // list and would break the reference used in the loop.
  for (auto& done : completions) {
    done();
  }
}

// Has to use the same slots as Write. A single axis sits in slot 0 whichever axis it is, so the
// end value for LocalPositionY also belongs in slot 0.
std::array<float, 4> TweenRunner::Read(const GameObject& o, TweenProperty p) {
  switch (p) {
    case TweenProperty::WorldPosition: {
      const Vec3 w = o.WorldPosition();
      return {w.x, w.y, w.z, 0.0F};
    }
    case TweenProperty::LocalPosition: return {o.localPosition.x, o.localPosition.y, o.localPosition.z, 0.0F};
    case TweenProperty::LocalPositionX: return {o.localPosition.x, 0.0F, 0.0F, 0.0F};
    case TweenProperty::LocalPositionY: return {o.localPosition.y, 0.0F, 0.0F, 0.0F};
    case TweenProperty::LocalPositionZ: return {o.localPosition.z, 0.0F, 0.0F, 0.0F};
    case TweenProperty::LocalScale: return {o.localScale.x, o.localScale.y, o.localScale.z, 0.0F};
    case TweenProperty::Color: {
      const Color c = o.image ? o.image->color : Color{};
      return {c.r, c.g, c.b, c.a};
    }
  }
  return {};
}

// Slots the property does not use are ignored. An object without an image takes no color, but its
// tween still runs to the end and completes.
void TweenRunner::Write(GameObject& o, TweenProperty p, const std::array<float, 4>& v) {
  switch (p) {
    case TweenProperty::WorldPosition: o.SetWorldPosition({v[0], v[1], v[2]}); break;
    case TweenProperty::LocalPosition: o.localPosition = {v[0], v[1], v[2]}; break;
    case TweenProperty::LocalPositionX: o.localPosition.x = v[0]; break;
    case TweenProperty::LocalPositionY: o.localPosition.y = v[0]; break;
    case TweenProperty::LocalPositionZ: o.localPosition.z = v[0]; break;
    case TweenProperty::LocalScale: o.localScale = {v[0], v[1], v[2]}; break;
    case TweenProperty::Color:
      if (o.image) {
        o.image->color = {v[0], v[1], v[2], v[3]};
      }
      break;
  }
}

}  // namespace er
