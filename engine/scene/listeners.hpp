/*
 * Keeps callbacks bound to behaviours and calls them in the order they were added. Add stores each
 * as a type-erased entry together with a reference to the receiver's object. Notify works on a
 * copy of the list and then removes entries whose object is gone, while Describe merely leaves
 * those out. The non-template base lets lists with different argument types be handled alike.
 */
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/object.hpp"

namespace er {

class ListenerListBase {
 public:
  virtual ~ListenerListBase() = default;
  // "Type@path" of every receiver, for the dump.
  [[nodiscard]] virtual std::vector<std::string> Describe() const = 0;
};

std::string DescribeReceiver(const Behaviour& receiver);

// An ordered list of (receiver, operation) pairs, each held once. Receivers
// are behaviours; one whose object has been destroyed is skipped and dropped.
template <class... Args>
class Listeners final : public ListenerListBase {
 public:
  template <class R>
  bool Add(R* receiver, void (R::*operation)(Args...)) {
    // `op` starts zeroed so that bytes the member pointer does not fill compare equal between
    // entries.
    Entry entry{receiver, receiver, typeid(R), {}, ObjRef(&receiver->gameObject()), {}};
    static_assert(sizeof(operation) <= sizeof(entry.op));
    std::memcpy(entry.op.data(), &operation, sizeof(operation));
    for (const Entry& e : entries_) {
      if (e.receiver == entry.receiver && e.type == entry.type && e.op == entry.op) {
        return false;
      }
    }
    // The call holds a raw receiver pointer, so `owner` has to be tested before it is used.
    entry.call = [receiver, operation](Args... args) { (receiver->*operation)(args...); };
    entries_.push_back(std::move(entry));
    return true;
  }

  void Notify(Args... args) {
    // Receivers may call Add while being notified, which could reallocate entries_. The copy keeps
    // the loop valid, and a receiver added now is first called in the next round.
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (e.owner) {
        e.call(args...);
      }
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
  }

  // Entries with a dead owner still count until the next Notify removes them.
  [[nodiscard]] std::size_t Size() const { return entries_.size(); }

  [[nodiscard]] std::vector<std::string> Describe() const override {
    std::vector<std::string> out;
    for (const Entry& e : entries_) {
      if (e.owner) {
        out.push_back(DescribeReceiver(*e.behaviour));
      }
    }
    return out;
  }

 private:
  struct Entry {
    const void* receiver;
    const Behaviour* behaviour;
    std::type_index type;
    std::array<unsigned char, 2 * sizeof(void*)> op;
    ObjRef owner;
    std::function<void(Args...)> call;
  };
  std::vector<Entry> entries_;
};

}  // namespace er
