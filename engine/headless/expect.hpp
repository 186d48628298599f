#pragma once

#include <string>
#include <string_view>

#include "engine/scene/fields_json.hpp"
#include "engine/scene/world.hpp"

namespace er {

struct ExpectResult {
  bool held = false;
  bool syntaxError = false;
  std::string message;  // what was found, or what is wrong with the line
};

// Checks one `expect` line against the dump:
//   expect SUBJECT OP [VALUE]
// SUBJECT is a path into the dump: `store.KEY`, `audio.music.name`,
// `video.playing`, `time`, `log`, `urls`, ... or `object(TARGET).PROPERTY`
// where PROPERTY is a path into that object's dump entry; a step
// `behaviours.Type` picks the behaviour of that type. Steps may carry [k].
// OP is one of == != < <= > >= contains exists missing; VALUE is JSON.
// Numbers compare within 0.001.
ExpectResult CheckExpectation(const Json& dump, World& world, std::string_view line);

}  // namespace er
