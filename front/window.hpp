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
  // Taps to play back ("at SECONDS tapxy X Y" / "touchxy"); see front/replay.hpp.
  std::optional<std::filesystem::path> replay;
  // With a screenshot or a replay: step the steady frames without waiting for real time.
  bool fast = false;
  Assets assets;
};

// The folder the program lies in (SDL's base path), or empty when the
// platform cannot tell.
std::filesystem::path ProgramFolder();

// Opens the window and plays until it is closed. Returns the exit status.
// With a screenshot or a replay, game time runs in steady frames of 1/60 s
// (kept to the pace of real time, so sound plays as it would, unless `fast`), and the frame
// animation clock follows game time: such runs repeat exactly.
int RunWindow(const WindowOptions& options);

// Renders the world's current frame with the software renderer into a PNG of
// `width` x `height` pixels (by default the window's default size, half the
// 2340 x 1080 canvas). Needs no display.
bool RenderScreenshot(World& world, const std::filesystem::path& file, const std::optional<std::filesystem::path>& font,
                      std::string& error, int width = 1170, int height = 540);

}  // namespace er::front
