// libFuzzer: the input is a driver script, played against the real "mainScene"
// with an in-memory store, read line by line as with `--script -` so that every
// line runs. That covers the script's commands, TARGET and `expect` parsing.
//
// Two things are kept out, as they are no parsing: commands that write files
// (`dump FILE`, `screenshot FILE`) and long stretches of game time. A script
// gets at most half a minute of game time and three restarts, past which the
// rest of it is dropped, and six state dumps (`dump -` and `expect` each make
// one), past which further ones are skipped.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/headless/driver.hpp"

namespace {

constexpr double kFrameBudget = 30.0 * 60.0;
constexpr int kRestartBudget = 3;
constexpr int kDumpBudget = 6;

// The largest number in the line, read as generously as strtod reads; a line
// whose numbers can't be read as finite counts as endless.
double LargestNumber(const std::string& line) {
  double largest = 0.0;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str()) {
      continue;
    }
    if (!std::isfinite(v)) {
      return INFINITY;
    }
    largest = std::max(largest, std::fabs(v));
  }
  return largest;
}

// A drag's seconds, read as the driver reads them (after four coordinates).
double DragSeconds(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double seconds = 0;
  if (!(in >> command >> x1 >> y1 >> x2 >> y2 >> seconds)) {
    return 0.0;
  }
  return std::isfinite(seconds) ? std::fabs(seconds) : INFINITY;
}

std::string Bounded(std::string_view input) {
  std::string kept;
  double frames = 0.0;
  int restarts = 0;
  int dumps = 0;
  std::istringstream lines{std::string(input)};
  std::string line;
  while (std::getline(lines, line)) {
    const auto start = line.find_first_not_of(" \t\r\n");
    const std::string_view head =
        start == std::string::npos ? std::string_view() : std::string_view(line).substr(start);
    if (head.starts_with("dump") || head.starts_with("screenshot")) {
      const auto end = line.find_last_not_of(" \t\r\n");
      if (std::string_view(line).substr(start, end - start + 1) != "dump -") {
        continue;
      }
    }
    if ((head.starts_with("dump") || head.starts_with("expect")) && ++dumps > kDumpBudget) {
      continue;
    }
    if (head.starts_with("restart") && ++restarts > kRestartBudget) {
      break;
    }
    // wait and drag count seconds, frames counts frames: reckon both as seconds.
    double cost = 3.0;
    if (head.starts_with("wait") || head.starts_with("frames")) {
      cost += LargestNumber(line) * 60.0;
    } else if (head.starts_with("drag")) {
      cost += DragSeconds(std::string(head)) * 60.0;
    }
    frames += cost;
    if (!(frames <= kFrameBudget)) {
      break;
    }
    kept += line;
    kept += '\n';
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script = Bounded(std::string_view(reinterpret_cast<const char*>(data), size));
  er::DriverOptions options;
  options.script = "-";
  options.assets = er::Assets{std::filesystem::path(ER_SOURCE_DIR) / "assets"};
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  er::RunHeadless(options, in, out, err);
  return 0;
}
