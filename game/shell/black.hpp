#pragma once

#include <functional>

#include "engine/scene/behaviour.hpp"

namespace er {

// The full-screen white overlay that every view change fades through. While
// it fades in, stays opaque or fades out it catches every click.
class Black final : public Behaviour {
  ER_BEHAVIOUR(Black)

 public:
  void FadeIn(std::function<void()> action);
  void FadeOut(std::function<void()> action);
};

}  // namespace er
