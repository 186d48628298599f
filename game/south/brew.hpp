#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "game/room/env_item.hpp"

namespace er {

// The brewing pot: the stick goes in first; ingredients dropped in since the
// last brew are checked against three recipes when a stir ends. A match
// raises that recipe's potion out of the pot; all six at once earn badge 3.
// The mix is held in memory only: a restart finds the pot empty.
class SouthBrew final : public EnvItem {
  ER_BEHAVIOUR(SouthBrew)

 public:
  ObjRef stick;
  ObjRef brewStick;
  ObjRef wrong;
  ObjRef right;
  ObjRef potion1;
  ObjRef potion2;
  ObjRef potion3;
  ObjRef badge;
  std::vector<ObjRef> mixList;
  std::vector<std::string> potion1List;
  std::vector<std::string> potion2List;
  std::vector<std::string> potion3List;
  ObjRef output;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  // Without its stick, or with it.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Used up once the save no longer has its stick in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;
  void OnClick();
  void AddItem(GameObject* item);

  // Same size, and every ingredient of the recipe in the mix: the order dropped does not matter.
  static bool CheckMix(const std::vector<std::string>& potion, const std::vector<std::string>& list);

 private:
  void ChangeInfo();
  void MixItem();
  void MixAction(std::function<void()> action);
  void CheckAfterStir();
  void MixSuccess();
  void MixWrong();
  // Every ingredient of the mix back at full opacity, and the pot empty again.
  void EmptyMix();
  void SetEffect(const ObjRef& effect, int s);
  // What the player sees of the mix (scene content under the pot, each part
  // optional): the child "mixShown" holds one bubble per ingredient in the mix
  // and the stirring hint "stirHint", shown while the mix waits for a stir;
  // the child "again" answers a brew whose potion was made before.
  void ShowMix();
  void ShowAgain();
};

// One ingredient's place on the south wall, named after the ingredient.
class SouthMixItem final : public EnvItem {
  ER_BEHAVIOUR(SouthMixItem)

 public:
  ObjRef Brew;  // NOLINT(readability-identifier-naming): the game's own name
  ObjRef bagItem;

  void Fields(FieldVisitor& v) override;
  // Its ingredient not brought yet, or brought.
  [[nodiscard]] bool CanReachState(int v) const override { return StateIn(v, 0, 1); }
  // Used up once the save no longer has its ingredient in the bag.
  [[nodiscard]] int MendedState(int sceneState) const override;
  [[nodiscard]] bool SavedAsTaking(const GameObject& entry) const override;
  void OnClick();
  void Excute();
  void ChangeInfo();

 private:
  void MoveToBrew();
};

}  // namespace er
