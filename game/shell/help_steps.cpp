/*
 * Loads the walkthrough's steps and the notebook's clues from a JSON file, and tests their text
 * conditions against the running world. LoadHelpBook reads the file once and stops at the first
 * bad entry; done and needs conditions are parsed there, so a typing error shows up at load and
 * not as a step that never opens. StepDone and StepOpen then go through AllHold, which takes an
 * entry as a step id first and hands anything else to ConditionHolds. Answers are not cached: a
 * query looks at the store, the shown view and the scene objects as they are at that moment.
 */
#include "game/shell/help_steps.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/port/from_chars.hpp"
#include "engine/scene/fields_json.hpp"
#include "engine/scene/paths.hpp"
#include "engine/scene/world.hpp"
#include "game/room/room.hpp"

namespace er {

namespace {

// Looked up by path on each call, so no pointer is kept between frames. Null means the object or
// its component is absent, which both callers treat as nothing being shown.
DirControl* Control(World& world) {
  GameObject* o = world.FindByPath("Canvas/DirControl");
  return o != nullptr ? o->Get<DirControl>() : nullptr;
}

// The whole text must be a number: "12" gives 12, while "12a" stops at the "a" and gives none.
// ConditionHolds relies on this to choose between comparing numbers and comparing text.
std::optional<double> Number(const std::string& text) {
  double value = 0.0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = FromChars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) {
    return std::nullopt;
  }
  return value;
}

// Equality is exact, with no tolerance. "has" and "contains" mean nothing for numbers and fall
// through to false.
bool Compare(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == ">=") return a >= b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == "<") return a < b;
  return false;
}

// The ordering operators fall through to false here, so "@view > x" never holds.
bool CompareText(const std::string& a, const std::string& op, const std::string& b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "contains") return a.find(b) != std::string::npos;
  // Matches whole items: the list "stick,key" has "key" but not "ke", which "contains" would
  // accept. Spaces around commas are not trimmed.
  if (op == "has") {
    std::stringstream list(a);
    std::string item;
    while (std::getline(list, item, ',')) {
      if (item == b) {
        return true;
      }
    }
  }
  return false;
}

// Parse refuses an operator that is not listed here, so a new one has to be added both here and in
// Compare or CompareText.
const char* const kOps[] = {"==", "!=", ">=", "<=", ">", "<", "has", "contains"};

struct Parsed {
  std::string key, op, value;
};

// From the right, so that a key may hold spaces ("notebook|crystal 1").
std::optional<Parsed> Parse(const std::string& condition) {
  // For "notebook|crystal 1 == 1" the last space ends the operator and the one before it ends the
  // key, leaving "notebook|crystal 1". The price is that a value cannot hold spaces: in "@view ==
  // Left Wall" the operator would be read as "Left" and the condition refused.
  const auto last = condition.rfind(' ');
  if (last == std::string::npos) {
    return std::nullopt;
  }
  // If the last space is at 0, last - 1 wraps to npos and the search finds that same space again;
  // the test for 0 below then refuses the empty key.
  const auto before = condition.rfind(' ', last - 1);
  if (before == std::string::npos || before == 0) {
    return std::nullopt;
  }
  Parsed p{condition.substr(0, before), condition.substr(before + 1, last - before - 1), condition.substr(last + 1)};
  if (std::find(std::begin(kOps), std::end(kOps), p.op) == std::end(kOps)) {
    return std::nullopt;
  }
  return p;
}

// Appends to out without clearing it, and leaves the items before a bad one in place, so callers
// pass a fresh list and drop it on false.
bool StringList(const Json& j, std::vector<std::string>& out) {
  if (!j.is_array()) {
    return false;
  }
  for (const Json& e : j) {
    if (!e.is_string()) {
      return false;
    }
    out.push_back(e.get<std::string>());
  }
  return true;
}

}  // namespace

// The pointer goes into the steps vector and is good only until that vector changes.
const HelpStep* HelpBook::Find(const std::string& id) const {
  auto it = std::find_if(steps.begin(), steps.end(), [&id](const HelpStep& s) { return s.id == id; });
  return it == steps.end() ? nullptr : &*it;
}

std::optional<HelpBook> LoadHelpBook(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return std::nullopt;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value, tested next.
  const Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = file + ": not a JSON object";
    return std::nullopt;
  }
  HelpBook book;
  if (j.contains("doors") && j["doors"].is_object()) {
    for (const auto& [view, path] : j["doors"].items()) {
      if (path.is_string()) {
        book.doors[view] = path.get<std::string>();
      }
    }
  }
  // Sets the error and returns nullopt, so that a check can report and leave in one statement.
  auto bad = [&](const std::string& where, const char* field) {
    error = file + ": " + where + ": field \"" + field + "\" is missing or wrong";
    return std::nullopt;
  };
  // The hints sit in the walkthrough's rows, beside the text of the step they lead to.
  std::vector<const Json*> hints;
  if (!j.contains("walkthrough") || !j["walkthrough"].is_array()) {
    return bad("the file", "walkthrough");
  }
  for (const Json& block : j["walkthrough"]) {
    if (!block.is_object() || !block.contains("table")) {
      continue;
    }
    if (!block["table"].is_array()) {
      return bad("a walkthrough block", "table");
    }
    for (const Json& row : block["table"]) {
      if (row.is_object() && row.contains("hints")) {
        if (!row["hints"].is_array()) {
          return bad("row " + row.value("step", std::string("?")), "hints");
        }
        for (const Json& h : row["hints"]) {
          // Points into j, which stays unchanged and outlives the loop that reads these.
          hints.push_back(&h);
        }
      }
    }
  }
  for (const Json* hint : hints) {
    const Json& s = *hint;
    if (!s.is_object()) {
      return bad("a hint", "hints");
    }
    HelpStep step;
    // Built before the id is checked, so a hint without a usable id is reported as "step ?".
    const std::string where = "step " + (s.contains("id") && s["id"].is_string() ? s["id"].get<std::string>() : "?");
    for (const char* f : {"id", "wall", "target"}) {
      if (!s.contains(f) || !s[f].is_string()) {
        return bad(where, f);
      }
    }
    step.id = s["id"];
    step.wall = s["wall"];
    step.target = s["target"];
    // An empty done list is refused because AllHold is true for an empty list: the step would
    // count as done from the start. An empty needs list is fine and means nothing has to come
    // first.
    if (!s.contains("done") || !StringList(s["done"], step.done) || step.done.empty()) {
      return bad(where, "done");
    }
    if (!s.contains("needs") || !StringList(s["needs"], step.needs)) {
      return bad(where, "needs");
    }
    std::vector<std::string> tiers;
    if (!s.contains("tiers") || !StringList(s["tiers"], tiers) || tiers.size() != 3) {
      return bad(where, "tiers");
    }
    std::copy(tiers.begin(), tiers.end(), step.tiers.begin());
    step.badge = s.value("badge", false);
    if (book.Find(step.id) != nullptr) {
      return bad(where + " (named twice)", "id");
    }
    // A done entry must have the form of a condition; a bare step id is accepted only in needs.
    for (const std::string& c : step.done) {
      if (!Parse(c)) {
        return bad(where + " (\"" + c + "\")", "done");
      }
    }
    book.steps.push_back(std::move(step));
  }
  // A second pass, since a step may need one that stands later in the file.
  for (const HelpStep& step : book.steps) {
    for (const std::string& n : step.needs) {
      if (book.Find(n) == nullptr && !Parse(n)) {
        return bad("step " + step.id + " (\"" + n + "\")", "needs");
      }
    }
  }
  if (j.contains("notebook") && j["notebook"].is_array()) {
    for (const Json& e : j["notebook"]) {
      NotebookEntry entry;
      if (!e.contains("id") || !e["id"].is_string() || !e.contains("text") || !e["text"].is_string() ||
          !e.contains("seen") || !StringList(e["seen"], entry.seen)) {
        return bad("a notebook entry", "id, text or seen");
      }
      entry.id = e["id"];
      entry.text = e["text"];
      book.notebook.push_back(std::move(entry));
    }
  }
  return book;
}

// The empty name returned during a change makes "@view == X" fail, but lets "@view != X" hold.
std::string ShownView(World& world) {
  DirControl* control = Control(world);
  GameObject* view = control != nullptr ? control->currentScene.get() : nullptr;
  // A view is moved into place half way through the change that shows it.
  if (view == nullptr || view->localPosition.y < -1000.0F) {
    return {};
  }
  return view->name;
}

std::string OpenCloseUp(World& world) {
  DirControl* control = Control(world);
  GameObject* zoom = control != nullptr ? control->downScale.get() : nullptr;
  return zoom != nullptr ? PathOf(*zoom) : std::string();
}

bool ConditionHolds(World& world, const std::string& condition) {
  const auto p = Parse(condition);
  if (!p) {
    return false;
  }
  const std::optional<double> wanted = Number(p->value);
  if (p->key == "@view") {
    return CompareText(ShownView(world), p->op, p->value);
  }
  if (p->key == "@zoom") {
    return CompareText(OpenCloseUp(world), p->op, p->value);
  }
  if (p->key.rfind("@alpha:", 0) == 0) {
    GameObject* o = world.FindByPath(p->key.substr(7));
    // A missing, inactive or imageless object counts as fully transparent, so "@alpha:PATH == 0"
    // holds for it.
    const double alpha = o != nullptr && o->ActiveInHierarchy() && o->image ? o->image->color.a : 0.0;
    return wanted && Compare(alpha, p->op, *wanted);
  }
  const KeyValueStore& store = world.store();
  // "has 12" must go to the text branch even though 12 is a number, or the comma list would be
  // read as an integer.
  if (wanted && p->op != "has" && p->op != "contains") {
    // A missing key reads as 0, as the game's own items read it.
    return Compare(store.GetInt(p->key, 0), p->op, *wanted);
  }
  return CompareText(store.GetString(p->key), p->op, p->value);
}

bool AllHold(World& world, const HelpBook& book, const std::vector<std::string>& list, int depth) {
  return std::all_of(list.begin(), list.end(), [&](const std::string& c) {
    // Only the done list of a needed step is looked at, not its own needs. Past 64 levels the
    // entry counts as not holding.
    const HelpStep* step = book.Find(c);
    if (step != nullptr) {
      // The file is checked for loops by the clue test; the depth only keeps a bad edit from hanging.
      return depth < 64 && AllHold(world, book, step->done, depth + 1);
    }
    return ConditionHolds(world, c);
  });
}

bool StepDone(World& world, const HelpBook& book, const HelpStep& step) {
  return AllHold(world, book, step.done);
}

bool StepOpen(World& world, const HelpBook& book, const HelpStep& step) {
  return !StepDone(world, book, step) && AllHold(world, book, step.needs);
}

}  // namespace er
