#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/world.hpp"

namespace er::front {

struct WindowOptions {
  std::filesystem::path store;  // empty: save.db in the player's data folder
  int width = 1170;
  int height = 540;
  bool fullscreen = false;
  std::optional<std::filesystem::path> screenshot;  // write the frame after `after` seconds, then quit
  double after = 0.0;
  std::optional<std::filesystem::path> font;
  Assets assets;
};

// Opens the window and plays until it is closed. Returns the exit status.
int RunWindow(const WindowOptions& options);

// Renders the world's current frame with the software renderer into a PNG.
bool RenderScreenshot(World& world, const std::filesystem::path& file, const std::optional<std::filesystem::path>& font,
                      std::string& error);

}  // namespace er::front
