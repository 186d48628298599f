#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The lava basin: the mix flasks beside it must be poured in the order of its
// recipe, one digit per flask. The hint shows the colour wanted next; a wrong
// colour spoils the attempt and it starts again from the first colour.
class WestLava final : public EnvItem {
  ER_BEHAVIOUR(WestLava)

 public:
  std::string password;  // the recipe, one digit per pour
  ObjRef pour;           // the stream of colour being poured; its state is the digit
  ObjRef wrong;          // the spoiled-mix effect
  ObjRef color;          // the hint; its state is the digit wanted next, 0 for none
  ObjRef bagItem;        // the reward's bag entry
  ObjRef bag;
  std::vector<ObjRef> list;  // the mix flasks
  std::string input;         // the digits poured in this attempt

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Waiting for the recipe, done, or its reward taken; never spoiled, which only its reset ends.
  [[nodiscard]] bool CanReachState(int v) const override { return v == 0 || StateIn(v, 2, 3); }

  void Mix(const std::string& key);
  void OnClick();
  void ChangeInfo();
  void ChangeColor();
  void ShowPour(const std::string& key, std::function<void()> action);
  void EnableMixClick(bool enable);

 private:
  void Evaluate();
  Routine PourMix(std::function<void()> action);
  Routine PourColor();
  Routine Reset();
};

// One mix flask; its digit is its object's name without "mix".
class WestMix final : public EnvItem {
  ER_BEHAVIOUR(WestMix)

 public:
  ObjRef lava;

  void Fields(FieldVisitor& v) override;
  // Ready, or done with the recipe; never pouring, which only its recovery ends.
  [[nodiscard]] bool CanReachState(int v) const override { return v == 0 || v == 2; }

  void OnClick();
  void Unlock();
  void ChangeInfo();

 private:
  Routine Recover();
};

}  // namespace er
