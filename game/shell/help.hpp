#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/scene/behaviour.hpp"
#include "engine/time/routine.hpp"
#include "game/shell/help_steps.hpp"
#include "game/shell/settings.hpp"

namespace er {

// The hint card: the next step is read from the store (the first open one,
// preferring the wall in view, then the one begun last), in three tiers
// opened one after another after a wait. It writes only "hints|..." keys.
class HintBook final : public Behaviour {
  ER_BEHAVIOUR(HintBook)

 public:
  std::string steps = "steps.json";  // under the assets folder
  ObjRef button;                     // the lantern on the bag panel
  ObjRef card;                       // shown over the room while open
  ObjRef text;                       // the tiers read so far
  ObjRef note;                       // when the next tier opens
  ObjRef more;                       // reads the next tier
  ObjRef outline;                    // the soft ring on tier 2's object, or the arrow toward it
  float tier2Wait = 30.0F;           // seconds after tier 1 was read
  float tier3Wait = 60.0F;           // seconds after tier 2
  bool badgeHints = false;           // the player asked for the badges' hints too
  std::string step;                  // the step hinted at now, or ""
  int tier = 0;                      // the highest tier read of it
  ObjRef outlined;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  [[nodiscard]] bool HasUpdate() const override { return true; }

  void Open();
  void Close();
  void More();
  void Badges();

  // Hints switched on in the settings (missing means on).
  [[nodiscard]] bool Enabled() const;
  // Seconds until the next tier may be read, or none when all are read.
  [[nodiscard]] std::optional<double> NextIn() const;

 private:
  const HelpStep* Choose();
  void Read(int newTier);
  void Refresh();
  void PlaceOutline(const HelpStep* current);
  GameObject* TowardTarget(GameObject& target);
  Routine Countdown();

  std::optional<HelpBook> book_;
  std::map<std::string, double> readAt_;   // frame time each step's last tier was read, this launch
  std::map<std::string, double> begunAt_;  // when a part of it was last done or its hint read
  std::map<std::string, int> partsDone_;   // how many of its done conditions held, last seen
  RoutineHandle countdown_;
};

// The notebook: every clue the player has seen, noted the moment it shows
// ("notebook|ID" keys), and a card that lists them.
class Notebook final : public Behaviour {
  ER_BEHAVIOUR(Notebook)

 public:
  std::string steps = "steps.json";
  ObjRef card;
  ObjRef text;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  [[nodiscard]] bool HasUpdate() const override { return true; }
  void Open();
  void Close();

 private:
  void Publish();
  std::optional<HelpBook> book_;
};

// The hints switch in the settings panel: the store key "hints".
class OrvaneHintSwitchButton final : public OrvaneSwitchButton {
  ER_BEHAVIOUR(OrvaneHintSwitchButton)

 protected:
  [[nodiscard]] const char* Key() const override { return "hints"; }
  void Apply(float /*volume*/) override {}
};

// The ending's line about hints: "finished with 2 hints".
class HintTally final : public Behaviour {
  ER_BEHAVIOUR(HintTally)

 public:
  void Start() override;
};

}  // namespace er
