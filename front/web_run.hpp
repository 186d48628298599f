#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/world.hpp"

namespace er::front {

struct WebOptions {
  std::filesystem::path store;  // the save file, in the folder the page keeps in IndexedDB
  std::filesystem::path font;
  Assets assets;
};

// Starts the game in the page's canvas and hands its frames to the browser's
// main loop; returns at once. Non-zero (with the message on standard error)
// when the game cannot start.
int StartWeb(const WebOptions& options);

// The state dump of the running game, as `dump -` in the headless driver
// writes it; empty before the game has started.
std::string WebDump();

// The game time of the last frame (seconds), or -1 before the game has started.
double WebTime();

// Runs a frame soon: the page calls it on every input event, since the loop
// rests while nothing moves.
void WebWake();

}  // namespace er::front
