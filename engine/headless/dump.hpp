#pragma once

#include <map>
#include <string>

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

// Top-level sections a game adds to the dump beside the engine's own (a
// session-wide service: `world.Service<DumpSections>()`). Their owner keeps
// them up to date; a name the engine uses itself is never replaced.
struct DumpSections {
  std::map<std::string, Json> sections;
};

// The whole observable state of a session as one JSON document.
Json DumpState(World& world, const RecordingDevices& devices);
Json DumpObject(GameObject& object);
// The dump as text. Store values and log lines may hold any bytes; those
// that are not UTF-8 come out as U+FFFD rather than stopping the dump.
std::string DumpText(const Json& dump, int indent = -1);

}  // namespace er
