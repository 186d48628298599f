#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace er {

class World;

// One step of the walkthrough as data: when it is done, what it needs, and
// the three hints that lead to it (a nudge, where, the answer).
struct HelpStep {
  std::string id;
  std::string wall;    // the view it is done on
  std::string target;  // what tier 2 outlines
  std::vector<std::string> done;
  std::vector<std::string> needs;  // step ids or conditions
  std::array<std::string, 3> tiers;
  bool badge = false;  // pointed at only when the player asks for the badges
};

// A clue the notebook keeps once it has been seen.
struct NotebookEntry {
  std::string id;
  std::string text;
  std::vector<std::string> seen;
};

// The walkthrough's steps and the notebook's clues, from assets/steps.json.
// The same file writes docs/walkthrough.md (tools/make_walkthrough.py) and
// gives the clue test its values.
struct HelpBook {
  std::map<std::string, std::string> doors;  // a view entered by tapping an object: view -> object path
  std::vector<HelpStep> steps;
  std::vector<NotebookEntry> notebook;

  [[nodiscard]] const HelpStep* Find(const std::string& id) const;
};

// Reads the file; on error says which entry and field is wrong.
std::optional<HelpBook> LoadHelpBook(const std::string& file, std::string& error);

// A condition is "KEY OP VALUE" with OP one of == != >= <= > < has contains:
// KEY is a store key ("has" reads a comma list such as the bag), or @view (the
// view shown), @zoom (the path of the open close-up) or @alpha:PATH (the
// image's opacity of an object shown).
bool ConditionHolds(World& world, const std::string& condition);
// Every condition (or step id, done) of the list holds.
bool AllHold(World& world, const HelpBook& book, const std::vector<std::string>& list, int depth = 0);
bool StepDone(World& world, const HelpBook& book, const HelpStep& step);
bool StepOpen(World& world, const HelpBook& book, const HelpStep& step);

// The view shown (its object's name) or "" during a change; the open close-up.
std::string ShownView(World& world);
std::string OpenCloseUp(World& world);

}  // namespace er
