#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/behaviour.hpp"
#include "game/room/fade.hpp"

namespace er {

// The full-screen white overlay that every view change fades through. While
// it fades in, stays opaque or fades out it catches every click.
class Black final : public Behaviour, public Fade {
  ER_BEHAVIOUR(Black)

 public:
  void FadeIn(std::function<void()> action) override;
  void FadeOut(std::function<void()> action) override;

 private:
  // Fades overlap (entering the room runs two fade-outs and a fade-in at
  // once), so a fade-out lets clicks through only when no fade-in has begun
  // since it started and none is still running: a view change begun
  // meanwhile keeps the overlay catching clicks until its own fade-out ends.
  int fadeInsRunning_ = 0;
  std::uint64_t fadeInsBegun_ = 0;
};

}  // namespace er
