/*
 * Chooses the step to help with, reveals its hint in tiers and rings the object to tap next.
 * HintBook::Refresh does the work on every update: Choose picks a step, the store gives the tier
 * read so far, and the card, the outline and the dump section follow from those. Open and More
 * raise the tier through Read, which also restarts the wait that NextIn measures. Notebook stores
 * entries once their conditions hold and lists them, and HintTally counts the steps whose hints
 * were read.
 */
#include "game/shell/help.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/headless/dump.hpp"
#include "engine/scene/paths.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(HintBook) {
  ops.Add("Open", &HintBook::Open)
      .Add("Close", &HintBook::Close)
      .Add("More", &HintBook::More)
      .Add("Badges", &HintBook::Badges);
}
ER_REGISTER(Notebook) {
  ops.Add("Open", &Notebook::Open).Add("Close", &Notebook::Close);
}
ER_REGISTER(OrvaneHintSwitchButton) {
  ops.Add("OnDown", &OrvaneButton::OnDown).Add("OnUp", &OrvaneButton::OnUp);
  ops.Add("OnClick", &OrvaneSwitchButton::OnClick);
}
ER_REGISTER(HintTally) {}

namespace {

// The closing bar keeps these per-step keys apart from the plain "hints" setting that Enabled
// reads. ResetGame keeps that setting but not the keys with the bar, so a new game starts with no
// hints read.
constexpr const char* kHintKey = "hints|";
constexpr const char* kNoteKey = "notebook|";

std::optional<HelpBook> Load(World& world, const std::string& file) {
  std::string error;
  auto book = LoadHelpBook((world.assets().root / file).string(), error);
  if (!book) {
    // The room plays on without help rather than not at all.
    world.log().Error(error);
  }
  return book;
}

void Show(const ObjRef& o, bool on) {
  // Refresh calls this on every update, so SetActive is called only when the state really changes.
  if (GameObject* g = o.get(); g != nullptr && g->ActiveSelf() != on) {
    g->SetActive(on);
  }
}

void SetText(const ObjRef& o, const std::string& value) {
  if (GameObject* g = o.get(); g != nullptr && g->text) {
    g->text->value = value;
  }
}

DirControl* Control(World& world) {
  GameObject* o = world.FindByPath("Canvas/DirControl");
  return o != nullptr ? o->Get<DirControl>() : nullptr;
}

// An object counts as within itself. A null ancestor gives false, because the loop ends before it
// could compare equal.
bool Within(const GameObject& o, const GameObject* ancestor) {
  for (const GameObject* p = &o; p != nullptr; p = p->Parent()) {
    if (p == ancestor) {
      return true;
    }
  }
  return false;
}

}  // namespace

void HintBook::Fields(FieldVisitor& v) {
  v("steps", steps);
  v("button", button);
  v("card", card);
  v("text", text);
  v("note", note);
  v("more", more);
  v("outline", outline);
  v("tier2Wait", tier2Wait);
  v("tier3Wait", tier3Wait);
  v("badgeHints", badgeHints);
  v("step", step);
  v("tier", tier);
  v("outlined", outlined);
}

// Loading happens in Awake so that the book is there when Start calls Refresh.
void HintBook::Awake() {
  book_ = Load(world(), steps);
}

void HintBook::Start() {
  Show(card, false);
  Refresh();
}

// A missing setting means on, and a stored value other than 1 means off. Without a loaded book
// hints are off whatever the setting says.
bool HintBook::Enabled() const {
  const KeyValueStore& store = world().store();
  return book_.has_value() && (!store.HasKey("hints") || store.GetInt("hints") == 1);
}

const HelpStep* HintBook::Choose() {
  if (!book_) {
    return nullptr;
  }
  const std::string view = ShownView(world());
  const HelpStep* best = nullptr;
  // Ranks compare the wall first and the latest begin time second, with -1 for a step not begun.
  // An untouched step on the shown wall, (1, -1), therefore beats one begun at 40 s elsewhere, (0,
  // 40).
  auto rank = [&](const HelpStep& s) {
    const auto begun = begunAt_.find(s.id);
    return std::make_pair(s.wall == view ? 1 : 0, begun != begunAt_.end() ? begun->second : -1.0);
  };
  for (const HelpStep& s : book_->steps) {
    if ((s.badge && !badgeHints) || !StepOpen(world(), *book_, s)) {
      continue;
    }
    // A step is begun when a part of it is done (one of the cabinet's three
    // things taken) or its hint was read.
    const auto parts = static_cast<int>(std::count_if(
        s.done.begin(), s.done.end(), [this](const std::string& c) { return AllHold(world(), *book_, {c}); }));
    // Only a rise in the count marks a new beginning. The highest count is kept, so a part that
    // stops holding and then holds again does not move the step forward in the ranking.
    if (auto& seen = partsDone_[s.id]; parts > seen) {
      seen = parts;
      begunAt_[s.id] = world().Time();
    }
    // The first in the walkthrough's order wins a tie.
    if (best == nullptr || rank(s) > rank(*best)) {
      best = &s;
    }
  }
  return best;
}

// Gives the seconds until the next tier opens, 0 once it is open, and nothing when no tier has
// been read or all three have. With tier2Wait at 30 and tier 1 read at 100 s, the result is 10 at
// 120 s and 0 from 130 s on.
std::optional<double> HintBook::NextIn() const {
  if (step.empty() || tier < 1 || tier >= 3) {
    return std::nullopt;
  }
  const auto read = readAt_.find(step);
  const double wait = tier <= 1 ? tier2Wait : tier3Wait;
  // After a relaunch the wait starts over from the launch.
  const double since = read != readAt_.end() ? read->second : 0.0;
  return std::max(0.0, since + wait - world().Time());
}

void HintBook::Update() {
  Refresh();
}

// Rebuilds everything from the store and the world, so it can be called at any time and as often
// as needed. The step and tier set here are what Open, More and NextIn work on.
void HintBook::Refresh() {
  const bool enabled = Enabled();
  Show(button, enabled);
  const HelpStep* current = enabled ? Choose() : nullptr;
  step = current != nullptr ? current->id : std::string();
  tier = current != nullptr ? world().store().GetInt(kHintKey + step, 0) : 0;
  if (current == nullptr) {
    Show(card, false);
  }
  std::string shown;
  if (current != nullptr) {
    // Shows each tier read so far on its own line: tier 2 gives tiers[0], a line break and
    // tiers[1]. The cap of 3 keeps a larger stored number from indexing past the third text.
    for (int t = 1; t <= std::min(tier, 3); ++t) {
      // Appended piece by piece: GCC 12 at -O3 warns falsely of a prefix concatenated to a string.
      if (t > 1) {
        shown += '\n';
      }
      shown += current->tiers[static_cast<std::size_t>(t - 1)];
    }
  }
  if (GameObject* c = card.get(); c != nullptr && c->ActiveSelf()) {
    SetText(text, shown);
    const auto next = NextIn();
    if (!next) {
      SetText(note, "That is the whole answer.");
    } else if (*next > 0.0) {
      SetText(note, "The next hint opens in " + std::to_string(static_cast<int>(std::ceil(*next))) + " s.");
    } else {
      SetText(note, "The next hint is open: tap MORE.");
    }
    Show(more, next.has_value() && *next <= 0.0);
  }
  // The outline gives away the place, so it waits for tier 2; below that, null removes it.
  PlaceOutline(current != nullptr && tier >= 2 ? current : nullptr);

  Json hint = {{"step", current != nullptr ? Json(step) : Json()},
               {"tier", tier},
               {"text", shown},
               {"target", current != nullptr && tier >= 2 ? Json(current->target) : Json()},
               {"outlined", outlined ? Json(PathOf(*outlined)) : Json()},
               {"enabled", enabled}};
  const auto next = NextIn();
  hint["next"] = current != nullptr && next ? Json(*next) : Json();
  world().Service<DumpSections>().sections["hint"] = std::move(hint);
}

// Finds what to tap now to get closer to the target: the target itself when it is in the current
// view, otherwise an arrow or a door. Null means that no way was found. The doors loop reads book_
// unchecked, which holds because PlaceOutline gets its step from Choose, and Choose returns null
// without a book.
GameObject* HintBook::TowardTarget(GameObject& target) {
  DirControl* control = Control(world());
  if (control == nullptr) {
    return nullptr;
  }
  GameObject* view = control->currentScene.get();
  if (GameObject* zoom = control->downScale.get()) {
    // In a close-up: either the target is inside it, or the way out is down.
    return Within(target, zoom) ? &target : control->arrowDown.get();
  }
  if (view == nullptr || ShownView(world()).empty()) {
    return nullptr;
  }
  if (Within(target, view)) {
    return &target;
  }
  // The first move of a shortest walk from this view to the target's: the
  // arrows, and the objects that open a view of their own.
  std::map<GameObject*, GameObject*> firstMove;
  std::deque<GameObject*> queue{view};
  // The map also serves as the visited set. The starting view is entered with no move, so the
  // search never comes back to it.
  firstMove[view] = nullptr;
  while (!queue.empty()) {
    GameObject* at = queue.front();
    queue.pop_front();
    if (Within(target, at)) {
      return firstMove[at];
    }
    std::vector<std::pair<GameObject*, GameObject*>> next;
    if (const Room* room = at->Get<Room>()) {
      next = {{room->upScene.get(), control->arrowUp.get()},
              {room->rightScene.get(), control->arrowRight.get()},
              {room->downScene.get(), control->arrowDown.get()},
              {room->leftScene.get(), control->arrowLeft.get()}};
    }
    if (at->name == "top") {
      // DirControl points the down arrow of this view at preScene, a link that its Room fields
      // need not hold.
      next.emplace_back(control->preScene.get(), control->arrowDown.get());
    }
    for (const auto& [viewName, door] : book_->doors) {
      GameObject* by = world().FindByPath(door);
      GameObject* to = at->Parent() != nullptr ? at->Parent()->Child(viewName) : nullptr;
      // A door counts only if its object lies inside the view being searched and the view it opens
      // is a sibling of that view.
      if (by != nullptr && to != nullptr && Within(*by, at)) {
        next.emplace_back(to, by);
      }
    }
    for (const auto& [to, through] : next) {
      if (to != nullptr && through != nullptr && !firstMove.contains(to)) {
        // Only a neighbour of the starting view records its own arrow or door; views farther on
        // inherit it. If the right arrow leads to B and B's up arrow to C, both B and C map to the
        // right arrow, which is the one to tap now.
        firstMove[to] = at == view ? through : firstMove[at];
        queue.push_back(to);
      }
    }
  }
  return nullptr;
}

void HintBook::PlaceOutline(const HelpStep* current) {
  GameObject* ring = outline.get();
  GameObject* target = current != nullptr ? world().FindByPath(current->target) : nullptr;
  GameObject* on = target != nullptr ? TowardTarget(*target) : nullptr;
  // An object that is inactive, itself or through a parent, gets no outline.
  if (on != nullptr && !on->ActiveInHierarchy()) {
    on = nullptr;
  }
  // Set even when there is no ring to draw, because Refresh writes it to the dump.
  outlined = on;
  if (ring == nullptr) {
    return;
  }
  Show(outline, on != nullptr);
  if (on == nullptr) {
    return;
  }
  const Rect r = on->HitRect();
  const Vec3 parent = ring->Parent() != nullptr ? ring->Parent()->WorldPosition() : Vec3{};
  // The ring is 40 larger than the longer side, but no dimension exceeds the object's own by more
  // than 80. An object of 200 by 50 gives a side of 240 and a ring of 240 by 130; one of 100 by
  // 100 gives 140 by 140.
  const float side = std::max(r.right - r.left, r.top - r.bottom) + 40.0F;
  // The centre is in world coordinates, so the parent's position is subtracted to get a local one.
  ring->localPosition = {(r.left + r.right) / 2 - parent.x, (r.bottom + r.top) / 2 - parent.y, 0};
  ring->size = {std::min(side, r.right - r.left + 80.0F), std::min(side, r.top - r.bottom + 80.0F)};
}

void HintBook::Open() {
  if (step.empty()) {
    Refresh();
  }
  if (step.empty()) {
    return;
  }
  Show(card, true);
  // Only the first opening of a step reads tier 1 and starts the wait. Opening the card again
  // leaves the time of reading alone, so the wait is not prolonged.
  if (tier < 1) {
    Read(1);
  }
  Refresh();
  // The old countdown is stopped first, so repeated opening does not leave several running.
  StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

void HintBook::Close() {
  StopRoutine(countdown_);
  Show(card, false);
}

void HintBook::More() {
  // The wait is checked again here, so a tap that comes too early changes nothing. NextIn gives
  // nothing at tier 3, which keeps tier + 1 within the three texts.
  const auto next = NextIn();
  if (next && *next <= 0.0) {
    Read(tier + 1);
    Refresh();
  }
}

void HintBook::Badges() {
  badgeHints = !badgeHints;
  Refresh();
}

void HintBook::Read(int newTier) {
  // Saved per step: the highest tier read; a lower one never overwrites it.
  KeyValueStore& store = world().store();
  if (store.GetInt(kHintKey + step, 0) < newTier) {
    store.SetInt(kHintKey + step, newTier);
  }
  tier = std::max(tier, newTier);
  // The first time restarts the wait for the next tier; the second makes this the most recently
  // begun step, so Choose prefers it among steps of equal wall rank.
  readAt_[step] = world().Time();
  begunAt_[step] = world().Time();
}

Routine HintBook::Countdown() {
  // Keeps the card's "opens in" line true while the window would otherwise rest.
  while (true) {
    co_await Wait(0.5);
    Refresh();
  }
}

void Notebook::Fields(FieldVisitor& v) {
  v("steps", steps);
  v("card", card);
  v("text", text);
}

void Notebook::Awake() {
  book_ = Load(world(), steps);
}

void Notebook::Update() {
  if (!book_) {
    return;
  }
  KeyValueStore& store = world().store();
  for (const NotebookEntry& e : book_->notebook) {
    // An entry is stored the first time its conditions hold and is not taken back if they later
    // fail. The key check comes first and spares noted entries the test.
    if (!store.HasKey(kNoteKey + e.id) && AllHold(world(), *book_, e.seen)) {
      store.SetInt(kNoteKey + e.id, 1);
    }
  }
  Publish();
}

// Entries appear in the book's order, not in the order they were noted. Without a book the list is
// empty and the placeholder text is shown.
void Notebook::Publish() {
  Json list = Json::array();
  std::string lines;
  if (book_) {
    for (const NotebookEntry& e : book_->notebook) {
      if (world().store().HasKey(kNoteKey + e.id)) {
        list.push_back({{"id", e.id}, {"text", e.text}});
        if (!lines.empty()) {
          lines += '\n';
        }
        lines += "\u2022 ";
        lines += e.text;
      }
    }
  }
  SetText(text, lines.empty() ? "Nothing noted yet: what you see is written here." : lines);
  world().Service<DumpSections>().sections["notebook"] = std::move(list);
}

void Notebook::Open() {
  Publish();
  Show(card, true);
}

void Notebook::Close() {
  Show(card, false);
}

void HintTally::Start() {
  int hints = 0;
  for (const auto& [key, value] : world().store().Entries()) {
    // Matches keys that begin with the prefix, then checks the type before reading the number.
    // Each step counts once whatever its tier, so steps read to tiers 1 and 3 make 2 hints.
    if (key.rfind(kHintKey, 0) == 0 && std::holds_alternative<std::int64_t>(value) &&
        std::get<std::int64_t>(value) >= 1) {
      ++hints;
    }
  }
  if (auto& t = gameObject().text) {
    t->value = hints == 0   ? "finished without a hint"
               : hints == 1 ? "finished with 1 hint"
                            : "finished with " + std::to_string(hints) + " hints";
  }
}

}  // namespace er
