// enchanted-room in a web page: the assets and the font come packed with the program under /assets, and
// the save lives in /save, a folder the page keeps in IndexedDB (web/pre.js).
#include <emscripten.h>

#include <filesystem>
#include <string>

#include "front/web_run.hpp"

namespace {

// The font shipped among the assets, or the one packed beside them.
std::filesystem::path PackedFont(const std::filesystem::path& assets) {
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".ttf") {
      return it->path();
    }
  }
  return "/fonts/DejaVuSans.ttf";
}

}  // namespace

extern "C" {

// For the page's scripts: the state dump, the same JSON as the headless driver's `dump -`.
EMSCRIPTEN_KEEPALIVE const char* er_web_dump() {
  static std::string text;
  text = er::front::WebDump();
  return text.c_str();
}

// For the page's scripts: the game time of the last frame, in seconds (-1 before the start).
EMSCRIPTEN_KEEPALIVE double er_web_time() {
  return er::front::WebTime();
}

// The page calls this on every input event: the main loop rests while nothing moves.
EMSCRIPTEN_KEEPALIVE void er_web_wake() {
  er::front::WebWake();
}

}  // extern "C"

int main() {
  const std::filesystem::path assets = "/assets";
  return er::front::StartWeb({.store = "/save/save.db", .font = PackedFont(assets), .assets = er::Assets{assets}});
}
