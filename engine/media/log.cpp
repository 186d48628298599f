/*
 * Appends each message to the lines in memory and echoes errors.
 */
#include "engine/media/log.hpp"

#include <cstdio>

namespace er {

void Log::Info(std::string_view text) {
  lines_.push_back({LogLevel::Normal, std::string(text)});
}

void Log::Error(std::string_view text) {
  lines_.push_back({LogLevel::Error, std::string(text)});
  if (!echo_) {
    return;
  }
  if (sink_ != nullptr) {
    sink_("error: " + std::string(text));
  } else {
    // A string_view need not end in a null, so its length is passed.
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
  }
}

}  // namespace er
