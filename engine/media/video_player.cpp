/*
 * Passes a scene object's clip to the world's video device.
 */
#include "engine/media/video_player.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

ER_REGISTER(VideoPlayer) {
  ops.Add("Play", &VideoPlayer::Play);
  ops.Add("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::Play() {
  // The object may be gone when the clip ends; the callback then notifies nobody.
  ObjRef self(&gameObject());
  world().video().Play(clip, length, [this, self] {
    if (self) {
      loopPointReached.Notify();
    }
  });
}

void VideoPlayer::Prepare() {
  world().video().Prepare(clip);
}

void VideoPlayer::Stop() {
  world().video().Stop();
}

}  // namespace er
