#pragma once

#include "engine/media/audio.hpp"
#include "engine/media/video.hpp"
#include "engine/scene/fields_json.hpp"
#include "engine/scene/world.hpp"

namespace er {

struct RecordingDevices {
  const RecordingAudio& audio;
  const SimulatedVideo& video;
  const RecordingBrowser& browser;
};

// The whole observable state of a session as one JSON document.
Json DumpState(World& world, const RecordingDevices& devices);
Json DumpObject(GameObject& object);

}  // namespace er
