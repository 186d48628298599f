#pragma once

#include <functional>

namespace er {

// The full-screen overlay that every view change fades through. The room
// only fades; the shell draws the overlay and decides when it catches clicks.
class Fade {
 public:
  virtual ~Fade() = default;
  // Fades the overlay in, then calls `action` (if any).
  virtual void FadeIn(std::function<void()> action) = 0;
  // Fades the overlay out, then calls `action` (if any).
  virtual void FadeOut(std::function<void()> action) = 0;
};

}  // namespace er
