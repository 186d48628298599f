/*
 * Fades the overlay to opaque or transparent white and runs the caller's action when the tween
 * completes. FadeIn catches clicks from its first moment; FadeOut stops catching them only at its
 * end, after checking the two counters that both share.
 */
#include "game/shell/black.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

ER_REGISTER(Black) {}

namespace {
constexpr double kFadeSeconds = 0.3;
}

void Black::FadeIn(std::function<void()> action) {
  GameObject& overlay = gameObject();
  if (overlay.image) {
    overlay.image->clickable = true;
  }
  ++fadeInsRunning_;
  ++fadeInsBegun_;
  ObjRef self(&overlay);
  world().StartTween({.target = &overlay,
                      .property = TweenProperty::Color,
                      .to = {1, 1, 1, 1},
                      .duration = kFadeSeconds,
                      .onComplete = [self, action = std::move(action)] {
                        if (auto* black = self ? self->Get<Black>() : nullptr) {
                          --black->fadeInsRunning_;
                        }
                        if (action) {
                          action();
                        }
                      }});
}

void Black::FadeOut(std::function<void()> action) {
  ObjRef overlay(&gameObject());
  const std::uint64_t begunBefore = fadeInsBegun_;
  world().StartTween({.target = overlay,
                      .property = TweenProperty::Color,
                      .to = {1, 1, 1, 0},
                      .duration = kFadeSeconds,
                      .onComplete = [overlay, begunBefore, action = std::move(action)] {
                        auto* black = overlay ? overlay->Get<Black>() : nullptr;
                        // The two counters cover different cases. A fade-in begun before this
                        // fade-out leaves fadeInsBegun_ equal to begunBefore but shows in
                        // fadeInsRunning_ while it lasts. One begun later moves the count, say
                        // from 2 to 3, and keeps the clicks caught even after it has finished.
                        const bool changeRunning =
                            black == nullptr || black->fadeInsRunning_ > 0 || black->fadeInsBegun_ != begunBefore;
                        if (!changeRunning && overlay->image) {
                          overlay->image->clickable = false;
                        }
                        if (action) {
                          action();
                        }
                      }});
}

}  // namespace er
