#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/port/coroutine.hpp"

namespace er {

class Behaviour;

// A timed routine: a coroutine that runs in steps separated by `co_await Wait(s)`.
class Routine {
 public:
  struct promise_type {
    double waitFor = 0.0;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // game code never throws
  };
  using Handle = co::coroutine_handle<promise_type>;

  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) {
      handle_.destroy();
    }
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

// `co_await Wait(seconds)` pauses the routine for that much frame time.
struct Wait {
  // A constructor of its own: clang 14 has no parenthesised aggregate initialisation.
  constexpr explicit Wait(double waitSeconds) noexcept : seconds(waitSeconds) {}
  double seconds;
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFor = seconds; }
  void await_resume() const noexcept {}
};

// What its owner keeps of a started routine: empty when none is held.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Runs every routine on frame time; a routine's owner stops it or, when
// destroyed, all of its routines.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineHandle Start(const Behaviour* owner, Routine routine, double now);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Behaviour* owner);
  [[nodiscard]] bool Running(RoutineHandle handle) const;
  void Tick(double now);
  // The earliest time a routine is due, or a negative number when none waits.
  [[nodiscard]] double NextDue() const;
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t id;
    const Behaviour* owner;
    Routine::Handle handle;
    double wakeAt;
    bool stopped = false;
  };
  // Resumes one step; false when the routine has ended.
  bool Step(std::size_t index, double now);
  void Sweep();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  std::vector<std::uint64_t> runningStack_;
};

}  // namespace er
