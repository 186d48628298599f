#pragma once

#include <string_view>

namespace er::front {

// Writes what the window has to say through SDL_Log, which reaches a phone's
// system log, with the same text on standard error. Lines are passed on one
// by one (SDL cuts a message at 4 KB); `error` marks them as such for the
// system log, the text itself is the caller's.
void Say(std::string_view text, bool error = true);

// For the game's log (er::Log::SetSink): its echoed lines, as errors.
void SayLogLine(std::string_view line);

}  // namespace er::front
