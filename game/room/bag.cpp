/*
 * Keeps the entries the player carries, their order in the bar and their names in the store. At
 * the start the stored names are looked up on the shelf and those entries move into the bar.
 * Taking an entry puts it at the front, using one sends it back to the shelf, and both rebuild the
 * bar and store the names again. Wall objects reach the bag through TakeIntoBag and SelectedEntry.
 * The latter also marks the entry as asked for, and a held entry that a tap did not ask for
 * shakes.
 */
#include "game/room/bag.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/input/pointer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"

namespace er {

ER_REGISTER(Bag) {}
ER_REGISTER(BagItem) {
  ops.Add("OnSelected", &BagItem::OnSelected);
}

namespace {
constexpr std::size_t kSlots = 5;
constexpr double kFlySeconds = 0.3;
constexpr const char* kDefaultBag = "orvanebook";
// The refused entry's shake: sideways offsets of its picture, one per step.
constexpr float kShakeOffsets[] = {14, -14, 10, -10, 5, 0};
constexpr double kShakeStepSeconds = 0.04;
}  // namespace

void Bag::Fields(FieldVisitor& v) {
  v("shelf", shelf);
  v("empty", empty);
  v("list", list);
  v("more", more);
}

void Bag::Start() {
  InitData();
}

namespace {
std::vector<std::string> SavedNames(World& world) {
  KeyValueStore& store = world.store();
  const std::string saved = store.HasKey("bag") ? store.GetString("bag") : kDefaultBag;
  std::vector<std::string> names;
  if (saved.empty()) {
    return names;  // an empty bar, not the default
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = saved.find(',', from);
    // For the last name `comma` is npos, so the length runs past the end and substr takes the
    // rest. "a,b" gives "a" from 0 with length 1, then "b" from 2.
    names.push_back(saved.substr(from, comma - from));
    if (comma == std::string::npos) {
      break;
    }
    from = comma + 1;
  }
  return names;
}
}  // namespace

std::vector<std::string> Bag::GetData() const {
  return SavedNames(world());
}

// False for a null entry and before a bag is first stored, so an entry missing only from the
// default bag does not count as used.
bool SavedAsUsed(World& world, const ObjRef& entry) {
  return entry && world.store().HasKey("bag") && !SavedInBag(world, entry->name);
}

bool SavedInBag(World& world, std::string_view name) {
  const std::vector<std::string> names = SavedNames(world);
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Names are joined without escaping, so an entry's name must not contain a comma: it would be read
// back as two names.
void Bag::SaveData() {
  std::string joined;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) {
      joined += ",";
    }
    if (list[i]) {
      joined += list[i]->name;
    }
  }
  world().store().SetString("bag", joined);
}

void Bag::InitData() {
  list.clear();
  GameObject* holder = shelf.get();
  for (const std::string& name : GetData()) {
    GameObject* entry = holder != nullptr ? holder->Child(name) : nullptr;
    if (entry == nullptr) {
      // A save from another version of the scene: keep the rest of the bag.
      world().log().Error("bag: no entry \"" + name + "\" on the shelf; skipped");
      continue;
    }
    list.emplace_back(entry);
  }
  // Entries move only after the lookup is done, and in list order, so that the bar follows the
  // saved order.
  for (const ObjRef& entry : list) {
    entry->SetParent(&gameObject(), false);
  }
  FixUIList();
}

Vec3 Bag::GetBagFirstItemPosition() const {
  const auto& children = gameObject().Children();
  return children.empty() ? gameObject().WorldPosition() : children.front()->WorldPosition();
}

void Bag::AddItem(GameObject* item, GameObject* pickItem) {
  if (item == nullptr || pickItem == nullptr) {
    return;
  }
  PlaySfx(world(), "pick");
  // A tap that gives the player something is answered by the flight into the
  // bag: the entry held out meanwhile does not shake as refused.
  for (const ObjRef& entry : list) {
    if (auto* held = entry ? entry->Get<BagItem>() : nullptr; held != nullptr && held->active) {
      held->asked_ = true;
    }
  }
  GameObject* img = item->Child("img");
  // The bar returns to its origin before the first slot's position is read as the end of the
  // flight.
  gameObject().localPosition = {0, 0, 0};
  if (img != nullptr) {
    GameObject* nouse = world().FindActive("nouse");
    // Under the picked object's own parent the same local position means the same spot, so the
    // copy takes off from where the object stands.
    GameObject* from = pickItem->Parent() != nullptr ? pickItem->Parent() : pickItem;
    GameObject& copy = world().Clone(*img, *from);
    copy.localPosition = pickItem->localPosition;
    if (nouse != nullptr) {
      copy.SetParent(nouse, true);
    }
    copy.localScale = {1, 1, 1};
    if (copy.image) {
      copy.image->clickable = false;  // the picture in flight must not catch taps meant for the wall
    }
    const Vec3 to = GetBagFirstItemPosition();
    ObjRef flying(&copy);
    ObjRef shown(img);
    world().StartTween({.target = flying,
                        .property = TweenProperty::WorldPosition,
                        .to = {to.x, to.y, to.z, 0},
                        .duration = kFlySeconds,
                        .onComplete = [flying, shown] {
                          if (flying) {
                            flying->Destroy();
                          }
                          if (shown && shown->image) {
                            shown->image->color = {1, 1, 1, 1};
                          }
                        }});
    // The entry joins the bar at once, but its picture stays transparent until the copy lands.
    // This comes after the cloning, or the copy would be transparent too.
    if (img->image) {
      img->image->color = {1, 1, 1, 0};
    }
  }
  item->SetParent(&gameObject(), false);
  item->SetAsFirstSibling();
  // An entry taken twice moves to the front; listed twice, it would fill two slots after a restart.
  std::erase(list, ObjRef(item));
  list.insert(list.begin(), ObjRef(item));
  FixUIList();
  SaveData();
}

void Bag::RemoveItem(GameObject* item) {
  if (item == nullptr) {
    return;
  }
  if (GameObject* holder = shelf.get()) {
    // The entry goes back to the shelf instead of being destroyed, so references to it stay usable
    // and it can be given again.
    item->SetParent(holder, false);
  }
  std::erase(list, ObjRef(item));
  item->localPosition = {0, 0, 0};
  FixUIList();
  SaveData();
}

// Pads the bar with placeholders up to five slots: three entries get two, five or more get none.
// Call it after each change to `list`, before or after SaveData.
void Bag::FixUIList() {
  std::vector<GameObject*> slots;
  // Old placeholders are collected first and destroyed afterwards, so the walk does not run over a
  // tree that is changing.
  ForEachDepthFirst(gameObject(), [&slots](GameObject& o) {
    if (o.name == "empty" && o.ActiveInHierarchy() && !o.Destroyed()) {
      slots.push_back(&o);
    }
  });
  for (GameObject* slot : slots) {
    slot->Destroy();
  }
  // Laid out once before the template check, so a bar without a template is still arranged.
  gameObject().ApplyLayout();
  ShowMore();
  GameObject* templ = empty.get();
  if (templ == nullptr) {
    return;
  }
  for (std::size_t i = list.size(); i < kSlots; ++i) {
    GameObject& slot = world().Clone(*templ, gameObject());
    slot.name = "empty";
    slot.localScale = {1, 1, 1};
    slot.SetActive(true);
  }
  gameObject().ApplyLayout();
}

void Bag::ShowMore() {
  if (!more) {
    return;
  }
  // With seven entries the counter reads "+2"; with five or fewer it is hidden.
  const bool beyond = list.size() > kSlots;
  more->SetActive(beyond);
  if (GameObject* count = more->Child("count"); beyond && count != nullptr && count->text) {
    // Written in place: GCC 12 at -O3 warns falsely of a prefix added to a number's string.
    std::array<char, 24> shown{'+'};
    const auto written = std::to_chars(shown.data() + 1, shown.data() + shown.size(), list.size() - kSlots);
    count->text->value.assign(shown.data(), written.ptr);
  }
}

void ShowPickUp(EnvItem& item) {
  GameObject& self = item.gameObject();
  switch (item.state) {
    case 0:
    case 1:
      item.PlayImageList(&self);
      if (self.image) {
        self.image->clickable = item.state == 1;
      }
      break;
    case 2: item.Remove(); break;
    default: break;
  }
}

// Asking has an effect: it marks the entry, which keeps it from shaking as refused. Call it only
// where the tap would use this entry.
BagItem* SelectedEntry(const ObjRef& ref) {
  auto* entry = ref ? ref->Get<BagItem>() : nullptr;
  if (entry == nullptr || !entry->active) {
    return nullptr;
  }
  entry->asked_ = true;
  return entry;
}

void AnswerIfRefused(World& world) {
  GameObject* scroll = world.FindActive("Scroll View");
  if (scroll == nullptr) {
    return;
  }
  BagItem* held = nullptr;
  ForEachDepthFirst(*scroll, [&held](GameObject& o) {
    auto* entry = o.Get<BagItem>();
    if (held == nullptr && entry != nullptr && entry->active && o.ActiveInHierarchy()) {
      held = entry;
    }
  });
  if (held != nullptr) {
    held->AwaitUse();
  }
}

// Both references are checked before anything changes, so a false result leaves the object and the
// bag as they were. On success the caller still has to update or remove the wall object.
bool TakeIntoBag(EnvItem& item, std::string_view what, const ObjRef& bag, const ObjRef& entry, GameObject* pickItem,
                 int takenState) {
  Bag* owner = bag ? bag->Get<Bag>() : nullptr;
  if (owner == nullptr || !entry) {
    item.world().log().Error(std::string(what) + " " + item.storeKey + ": no bag or bag entry; tap ignored");
    return false;
  }
  item.SetState(takenState);
  owner->AddItem(entry.get(), pickItem);
  return true;
}

void BagItem::Fields(FieldVisitor& v) {
  v("active", active);
  v("Scroll", Scroll);
}

void BagItem::Start() {
  Scroll = world().FindActive("Scroll View");
}

// Deselects the active entries of the bar before marking this one, so a single entry is held out.
// Tapping the selected entry again keeps it selected.
void BagItem::OnSelected() {
  GameObject* bag = gameObject().Parent();
  if (bag != nullptr) {
    ForEachDepthFirst(*bag, [](GameObject& o) {
      if (o.ActiveInHierarchy()) {
        if (auto* entry = o.Get<BagItem>()) {
          entry->ActiveUI(false);
        }
      }
    });
  }
  ActiveUI(true);
}

// Without a mark to show, `active` still changes; that flag, not the picture, decides whether an
// entry is held out.
void BagItem::ActiveUI(bool seleced) {
  if (GameObject* mark = gameObject().Child("selected"); mark != nullptr && mark->image) {
    mark->image->color = {1, 1, 1, seleced ? 1.0F : 0.0F};
  }
  active = seleced;
}

void BagItem::Remove() {
  // Deselected before it leaves the bar: an entry still active on the shelf would be accepted by
  // SelectedEntry.
  ActiveUI(false);
  GameObject* bag = gameObject().Parent();
  if (auto* owner = bag != nullptr ? bag->Get<Bag>() : nullptr) {
    owner->RemoveItem(&gameObject());
  }
}

// Drags that land on an entry are passed on to the scroll view, so the bar also moves when held by
// its entries.
void BagItem::OnBeginDrag(const PointerEvent& event) {
  if (Scroll) {
    ScrollContent(*Scroll, event.delta);
  }
}

void BagItem::OnDrag(const PointerEvent& event) {
  if (Scroll) {
    ScrollContent(*Scroll, event.delta);
  }
}

void BagItem::OnEndDrag(const PointerEvent& /*event*/) {}

// Clears the mark of an earlier tap and replaces an answer still pending, so each tap is judged on
// its own.
void BagItem::AwaitUse() {
  asked_ = false;
  StopRoutine(answer_);
  answer_ = StartRoutine(AnswerUnlessUsed());
}

Routine BagItem::AnswerUnlessUsed() {
  // The tap's click runs after its release: by the next step it has asked for the entry or not.
  co_await Wait(0.0);
  answer_ = {};
  // A used entry is no longer active, and one that was asked for is marked; only an entry still
  // held out and ignored shakes.
  if (active && !asked_ && gameObject().ActiveInHierarchy()) {
    StopRoutine(shake_);
    shake_ = StartRoutine(Shake());
  }
}

Routine BagItem::Shake() {
  GameObject* img = gameObject().Child("img");
  if (img == nullptr) {
    co_return;
  }
  ObjRef picture(img);
  for (const float dx : kShakeOffsets) {
    if (!picture) {
      co_return;
    }
    // Offsets are set, not added, so a shake cut short by a new one leaves no drift, and the last
    // offset, 0, puts the picture back. Six steps of 0.04 s make 0.24 s.
    picture->localPosition.x = dx;
    co_await Wait(kShakeStepSeconds);
  }
  shake_ = {};
}

}  // namespace er
