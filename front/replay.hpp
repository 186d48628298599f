#pragma once

// Taps to play back into the window at given moments of game time, so the
// real window can be driven without a person (tests, measurements). No SDL
// here, so the unit tests can check it.
//
//   # a comment
//   at 6.5 tapxy 0 -330     a mouse click at scene coordinates
//   at 9 touchxy 1080 0     the same with a finger
//   at 12 mark resting      says "mark resting" on standard error when game
//                           time gets there, so a watcher knows where the run is

#include <algorithm>
#include <charconv>
#include <istream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/port/from_chars.hpp"
#include "engine/scene/math.hpp"

namespace er::front {

enum class ReplayDevice { Mouse, Finger };

struct ReplayTap {
  double at = 0.0;  // seconds of game time
  ReplayDevice device = ReplayDevice::Mouse;
  Vec2 where;        // scene coordinates
  std::string mark;  // not empty: no tap, this is said when reached
};

struct ReplayError {
  std::string message;  // names the line
};

// The taps in time order (ties keep file order), or the first bad line.
inline std::variant<std::vector<ReplayTap>, ReplayError> ParseReplay(std::istream& in) {
  std::vector<ReplayTap> taps;
  std::string line;
  int number = 0;
  auto number_of = [](const std::string& word, auto& into) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = FromChars(word.data(), end, into);
    return ec == std::errc() && ptr == end;
  };
  while (std::getline(in, line)) {
    ++number;
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) {
      w.push_back(s);
    }
    if (w.empty()) {
      continue;
    }
    ReplayTap tap;
    if (w.size() >= 4 && w[0] == "at" && w[2] == "mark" && number_of(w[1], tap.at) && tap.at >= 0.0) {
      for (std::size_t i = 3; i < w.size(); ++i) {
        tap.mark += (i > 3 ? " " : "") + w[i];
      }
      taps.push_back(tap);
      continue;
    }
    const bool shaped = w.size() == 5 && w[0] == "at" && (w[2] == "tapxy" || w[2] == "touchxy");
    if (!shaped || !number_of(w[1], tap.at) || tap.at < 0.0 || !number_of(w[3], tap.where.x) ||
        !number_of(w[4], tap.where.y)) {
      return ReplayError{
          "line " + std::to_string(number) +
          ": expected \"at SECONDS tapxy X Y\", \"at SECONDS touchxy X Y\" or \"at SECONDS mark TEXT\", found \"" +
          line + "\""};
    }
    tap.device = w[2] == "touchxy" ? ReplayDevice::Finger : ReplayDevice::Mouse;
    taps.push_back(tap);
  }
  std::stable_sort(taps.begin(), taps.end(), [](const ReplayTap& a, const ReplayTap& b) { return a.at < b.at; });
  return taps;
}

}  // namespace er::front
