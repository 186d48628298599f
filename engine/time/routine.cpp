#include "engine/time/routine.hpp"

#include <algorithm>

namespace er {

namespace {
// Frame times are sums of 1/60; a wait that ends "at" a frame must not miss it.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    e.handle.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(const Behaviour* owner, Routine routine, double now) {
  const std::uint64_t id = nextId_++;
  entries_.push_back({id, owner, routine.Release(), now, false});
  Step(entries_.size() - 1, now);
  Sweep();
  return Running(RoutineHandle{id}) ? RoutineHandle{id} : RoutineHandle{};
}

bool RoutineScheduler::Step(std::size_t index, double now) {
  Routine::Handle h = entries_[index].handle;
  const std::uint64_t id = entries_[index].id;
  runningStack_.push_back(id);
  h.resume();
  runningStack_.pop_back();
  // The routine may have started others, so find it again.
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  if (h.done()) {
    it->stopped = true;
    return false;
  }
  it->wakeAt = now + h.promise().waitFor;
  return true;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (Entry& e : entries_) {
    if (e.id == handle.id) {
      e.stopped = true;
    }
  }
  Sweep();
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) {
      e.stopped = true;
    }
  }
  Sweep();
}

bool RoutineScheduler::Running(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [handle](const Entry& e) { return e.id == handle.id && !e.stopped; });
}

void RoutineScheduler::Tick(double now) {
  // Routines started during this tick wait for the next one.
  std::vector<std::uint64_t> due;
  for (const Entry& e : entries_) {
    if (!e.stopped && now + kTimeSlack >= e.wakeAt) {
      due.push_back(e.id);
    }
  }
  for (std::uint64_t id : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries_.end() && !it->stopped) {
      Step(static_cast<std::size_t>(it - entries_.begin()), now);
    }
  }
  Sweep();
}

double RoutineScheduler::NextDue() const {
  double next = -1.0;
  for (const Entry& e : entries_) {
    if (!e.stopped && (next < 0.0 || e.wakeAt < next)) {
      next = e.wakeAt;
    }
  }
  return next;
}

void RoutineScheduler::Sweep() {
  // Destroying a frame can run destructors that stop other routines, so take
  // the stopped ones out of the list first.
  std::vector<Routine::Handle> dead;
  // A routine that is running right now (it stopped itself, or its owner) is
  // destroyed once it has suspended.
  std::erase_if(entries_, [this, &dead](const Entry& e) {
    const bool sweep = e.stopped && std::find(runningStack_.begin(), runningStack_.end(), e.id) == runningStack_.end();
    if (sweep) {
      dead.push_back(e.handle);
    }
    return sweep;
  });
  for (Routine::Handle h : dead) {
    h.destroy();
  }
}

}  // namespace er
