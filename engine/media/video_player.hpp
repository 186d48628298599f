#pragma once

#include "engine/scene/behaviour.hpp"
#include "engine/scene/listeners.hpp"

namespace er {

// A scene object that plays one clip through the session's video device.
class VideoPlayer final : public Behaviour {
  ER_BEHAVIOUR(VideoPlayer)

 public:
  std::string clip;     // file under assets/video/
  float length = 6.0F;  // seconds; what a device that decodes nothing waits
  // Called once when the clip has played to its end.
  Listeners<> loopPointReached;

  void Fields(FieldVisitor& v) override {
    v("clip", clip);
    v("length", length);
    v("loopPointReached", loopPointReached);
  }

  void Play();
  // Says the clip is to play shortly (see VideoDevice::Prepare).
  void Prepare();
  void Stop();
};

}  // namespace er
