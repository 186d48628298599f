#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace er {

enum class LogLevel { Normal, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The debug log: every line is kept for the state dump; errors are echoed to
// standard error so a player running from a terminal sees them.
class Log {
 public:
  void Info(std::string_view text);
  void Error(std::string_view text);
  [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
  void SetEcho(bool echo) { echo_ = echo; }
  // Where echoed lines go instead of standard error (a platform's log that
  // also writes them there); the line is passed whole, "error: " included.
  using Sink = void (*)(std::string_view line);
  void SetSink(Sink sink) { sink_ = sink; }

 private:
  std::vector<LogLine> lines_;
  bool echo_ = true;
  Sink sink_ = nullptr;
};

}  // namespace er
