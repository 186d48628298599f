#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/scene/world.hpp"

namespace er {

struct DriverOptions {
  std::optional<std::filesystem::path> store;  // the SQLite save file; none: kept in memory
  std::optional<std::string> script;           // a file, or "-" for standard input
  std::optional<std::filesystem::path> dump;   // written when the script ends
  Assets assets;
  std::string scene = "mainScene";
  // Renders the current frame to a PNG; set when the window code is built.
  std::function<bool(World&, const std::filesystem::path&, std::string& error)> screenshot;
};

// Exit statuses of the driver.
constexpr int kExitOk = 0;
constexpr int kExitExpectFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSceneError = 3;

// Runs the game with no window on simulated time, one frame = 1/60 s, and
// plays the script. Returns the exit status.
int RunHeadless(const DriverOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace er
