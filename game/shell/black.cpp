/*
 * Fades a full-screen overlay to opaque and back with colour tweens of 0.3 s, running the caller's
 * action when each one completes.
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
    // Clicks are blocked before the tween begins, not when it ends.
    overlay.image->clickable = true;
  }
  world().StartTween({.target = &overlay,
                      .property = TweenProperty::Color,
                      .to = {1, 1, 1, 1},
                      .duration = kFadeSeconds,
                      .onComplete = std::move(action)});
}

void Black::FadeOut(std::function<void()> action) {
  ObjRef overlay(&gameObject());
  world().StartTween({.target = overlay,
                      .property = TweenProperty::Color,
                      .to = {1, 1, 1, 0},
                      .duration = kFadeSeconds,
                      .onComplete = [overlay, action = std::move(action)] {
                        // Blocking ends before the action runs, so an action that starts another
                        // FadeIn keeps the clicks blocked. The captured ObjRef is tested because
                        // the overlay may be gone by then.
                        if (overlay && overlay->image) {
                          overlay->image->clickable = false;
                        }
                        if (action) {
                          action();
                        }
                      }});
}

}  // namespace er
