#pragma once

#include <chrono>
#include <cstdint>

namespace er {

// Milliseconds since the Unix epoch, UTC.
class WallClock {
 public:
  virtual ~WallClock() = default;
  [[nodiscard]] virtual std::int64_t NowMs() const = 0;
};

class SystemClock final : public WallClock {
 public:
  [[nodiscard]] std::int64_t NowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

// Headless and tests: the wall clock moves only when told to.
class SimulatedClock final : public WallClock {
 public:
  explicit SimulatedClock(std::int64_t startMs = 1798761600000) : nowMs_(startMs) {}  // 2027-01-01
  [[nodiscard]] std::int64_t NowMs() const override { return nowMs_; }
  void Set(std::int64_t ms) { nowMs_ = ms; }
  void Advance(std::int64_t ms) { nowMs_ += ms; }

 private:
  std::int64_t nowMs_;
};

}  // namespace er
