#include "front/system_log.hpp"

#include <SDL.h>

#include <cstdio>

namespace er::front {

namespace {

// SDL's log output is one per process, and so is what it replaced.
struct SystemOutput {
  SDL_LogOutputFunction function = nullptr;
  void* data = nullptr;
};

// SDL's own output prefixes each line with its priority; standard error keeps
// the game's text as it is. Platforms with a log of their own get it too.
void Output(void* userdata, int category, SDL_LogPriority priority, const char* message) {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  if (const auto* system = static_cast<const SystemOutput*>(userdata); system->function != nullptr) {
    system->function(system->data, category, priority, message);
  }
#else
  (void)userdata;
  (void)category;
  (void)priority;
#endif
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
}

void InstallOutput() {
  static SystemOutput* system = nullptr;
  if (system != nullptr) {
    return;
  }
  static SystemOutput replaced;
  SDL_LogGetOutputFunction(&replaced.function, &replaced.data);
  system = &replaced;
  SDL_LogSetOutputFunction(Output, system);
}

constexpr std::size_t kLongestPiece = 4000;

}  // namespace

void Say(std::string_view text, bool error) {
  InstallOutput();
  const SDL_LogPriority priority = error ? SDL_LOG_PRIORITY_ERROR : SDL_LOG_PRIORITY_INFO;
  while (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  do {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    do {
      const std::string_view piece = line.substr(0, kLongestPiece);
      line.remove_prefix(piece.size());
      SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priority, "%.*s", static_cast<int>(piece.size()), piece.data());
    } while (!line.empty());
  } while (!text.empty());
}

void SayLogLine(std::string_view line) {
  Say(line, true);
}

}  // namespace er::front
