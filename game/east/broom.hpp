#pragma once

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The heap of ash on the east floor: four sweeps clear it.
class EastAsh final : public EnvItem {
  ER_BEHAVIOUR(EastAsh)

 public:
  // The heap from whole to gone.
  [[nodiscard]] bool CanReachState(int v) const override;
  void Excute();
};

// The seed box: filled with the swept ash it takes the seed, then a potion
// that grows a coral, which a tap then takes. Its parts keep their own saved
// states; the box's own state is not used.
class EastBox final : public EnvItem {
  ER_BEHAVIOUR(EastBox)

 public:
  ObjRef ash;           // the ash inside: 0 empty to 3 full
  ObjRef currentSeed;   // 0 none, 1 planted, 2 after the coral was taken
  ObjRef currentSeed2;  // 0 none, 1 planted, 2 watered with the potion
  ObjRef coral;         // 0 none, 1 grown, 2 taken
  ObjRef seed;          // the bag entries it takes
  ObjRef potion;
  ObjRef bagCoral;  // and the one it gives
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  // Its own state never changes: only the scene's counts.
  [[nodiscard]] bool CanReachState(int v) const override {
    (void)v;
    return false;
  }
  // The seed planted stands where the sprout and the coral say.
  [[nodiscard]] std::optional<int> MendedStateOf(const GameObject& part) const override;
  void Excute();
  void OnClick();

 private:
  bool TakeCoral();
  bool Pour();
  bool Plant();
};

// The paper piece under the heap: tappable once the heap is gone.
class EastPaper1 final : public EnvItem {
  ER_BEHAVIOUR(EastPaper1)

 public:
  ObjRef paper1;  // its bag entry
  ObjRef bag;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Under the heap, uncovered, or taken.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 2); }
  void Excute();
  void OnClick();

 private:
  void ChangeInfo();
};

// The broom: each tap sweeps the heap one step into the box; the last sweep
// uncovers the paper and retires the broom. Not saved: after a restart the
// broom is ready again, and a sweep over a bare floor changes nothing.
class EashBroom final : public EnvItem {
  ER_BEHAVIOUR(EashBroom)

 public:
  ObjRef ash;    // carries the EastAsh
  ObjRef box;    // carries the EastBox
  ObjRef paper;  // carries the EastPaper1

  void Fields(FieldVisitor& v) override;
  // Ready, or retired after the last sweep; never sweeping, which only its passes end.
  [[nodiscard]] bool CanReachState(int v) const override { return v == 0 || v == 2; }
  void OnClick();

 private:
  void EndSweep(const std::string& picture);
  void ChangeInfo();
};

}  // namespace er
