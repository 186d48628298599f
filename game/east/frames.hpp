#pragma once

#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"
#include "game/room/room_light.hpp"

namespace er {

// One picture frame of the east row. Each frame knows the one that must have
// been tapped just before it; a tap out of turn forgets the whole row. Once
// the row is solved the frames glow while the room's light is on.
class EastFrame final : public EnvItem, public RoomLightListener {
  ER_BEHAVIOUR(EastFrame)

 public:
  ObjRef container;               // the east wall, whose Room says when it is shown
  ObjRef northSwitch;             // the room's light switch
  ObjRef westLight;               // the west lamp: no light reaches the frames until it is finished
  ObjRef preFrame;                // the frame tapped just before this one; none for the first
  std::vector<ObjRef> frameList;  // forgotten together with this one on a wrong tap
  bool switchOn = false;
  bool lightComplete = false;

  void Fields(FieldVisitor& v) override;
  // The frame keeps its scene picture until it is tapped or lit.
  void Start() override;
  // At rest, in order, solved or lit; never wobbling, which only its animation ends.
  [[nodiscard]] bool CanReachState(int v) const override;
  // Solved with the rest of the row, when the save has the row solved.
  [[nodiscard]] int MendedState(int sceneState) const override;
  void OnClick();
  void Excute();
  void ResetAllFrame();
  void ChangeInfo();
  void OnSwitch(bool on) override;
  void OnLampFinished() override;

 private:
  void OnRoomActive(bool shown);
  void Wobble(int endState, bool storeEnd);
};

// The last frame of the row: it hides a compartment with the long key. It
// slides open only when the row before it is complete.
class EastFrameBox final : public EnvItem, public RoomLightListener {
  ER_BEHAVIOUR(EastFrameBox)

 public:
  ObjRef container;
  ObjRef northSwitch;
  ObjRef westLight;
  bool switchOn = false;
  bool lightComplete = false;
  ObjRef preFrame;                // the last EastFrame of the row
  std::vector<ObjRef> frameList;  // every EastFrame of the row
  ObjRef bag;
  ObjRef longkey;  // the long key's bag entry

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Shut, open, just solved, solved or lit; never shaking, which only its animation ends.
  [[nodiscard]] bool CanReachState(int v) const override;
  // Solved when the save has the row solved (the long key was handed over then).
  [[nodiscard]] int MendedState(int sceneState) const override;
  void OnClick();
  void Excute();
  void ResetAllFrame();
  void UnLock();
  void ChangeInfo();
  void OnSwitch(bool on) override;
  void OnLampFinished() override;

 private:
  void OnRoomActive(bool shown);
  void EndSlide();
  [[nodiscard]] bool RowDone() const;
};

}  // namespace er
