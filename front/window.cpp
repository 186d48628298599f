#include "front/window.hpp"

#include <iostream>

namespace er::front {

// Placeholder until the window lands: the game runs headless.
int RunWindow(const WindowOptions& /*options*/) {
  std::cerr << "the window is not built yet; run with --headless\n";
  return 2;
}

bool RenderScreenshot(World& /*world*/, const std::filesystem::path& /*file*/,
                      const std::optional<std::filesystem::path>& /*font*/, std::string& error) {
  error = "not built yet";
  return false;
}

}  // namespace er::front
