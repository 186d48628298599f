#pragma once

#include <concepts>

#include "engine/scene/listeners.hpp"
#include "engine/scene/object.hpp"

namespace er {

// The room is lit while the light switch is on and the lamp has its bulb.
// The walls that hold the two publish them through RoomLightSwitch and
// RoomLamp; whatever changes with the light hears both through one
// RoomLightListener, registered by ListenToRoomLight, and keeps its own copy
// of each half: the light is never saved, so every launch starts dark.
class RoomLightListener {
 public:
  virtual ~RoomLightListener() = default;
  // The switch flipped.
  virtual void OnSwitch(bool on) = 0;
  // The lamp has its bulb, for good.
  virtual void OnLampFinished() = 0;
};

// Tells each flip to every listener. Nobody is told at registration, because
// the switch is off at every launch and so are the listeners' own copies.
class RoomLightSwitch {
 public:
  virtual ~RoomLightSwitch() = default;
  Listeners<bool> triggerSwitchList;

  template <class R>
  void OnSwitch(R* receiver, void (R::*listener)(bool)) {
    triggerSwitchList.Add(receiver, listener);
  }
};

// Tells every listener once the bulb is in.
class RoomLamp {
 public:
  virtual ~RoomLamp() = default;
  Listeners<> triggerFinishList;

  [[nodiscard]] virtual bool LampFinished() const = 0;

  // A listener registered on a finished lamp is called at once, inside the
  // registration, whether or not it was in the list already.
  template <class R>
  void OnFinish(R* receiver, void (R::*listener)()) {
    triggerFinishList.Add(receiver, listener);
    if (LampFinished()) {
      (receiver->*listener)();
    }
  }
};

// Registers `reader` with the switch and the lamp its scene fields point at,
// the switch first; either may be missing. The lists hold R's own overrides
// (public in R), so a second registration adds nothing.
template <class R>
requires std::derived_from<R, RoomLightListener>
void ListenToRoomLight(R& reader, const ObjRef& lightSwitch, const ObjRef& lamp) {
  if (auto* publisher = lightSwitch ? lightSwitch->Get<RoomLightSwitch>() : nullptr) {
    publisher->OnSwitch(&reader, &R::OnSwitch);
  }
  if (auto* publisher = lamp ? lamp->Get<RoomLamp>() : nullptr) {
    publisher->OnFinish(&reader, &R::OnLampFinished);
  }
}

}  // namespace er
