/*
 * Runs a brewing pot and the ingredient places that feed it. A place first takes its item from the
 * bag; later clicks hand the place's own object to AddItem, which gathers it in mixList and drops
 * a copy of its picture into the pot. A click on the pot puts the stick in, and after that stirs.
 * When a stir ends, CheckAfterStir compares the mix with three recipes and takes the success,
 * badge or wrong path, each of which empties the mix. Callbacks that outlast a call hold an ObjRef
 * and test it before touching the object.
 */
#include "game/south/brew.hpp"

#include <algorithm>
#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/shelf_item.hpp"
#include "game/shell/badges.hpp"

namespace er {

ER_REGISTER(SouthBrew) {
  ops.Add("OnClick", &SouthBrew::OnClick);
}
ER_REGISTER(SouthMixItem) {
  ops.Add("OnClick", &SouthMixItem::OnClick);
}

namespace {
// States of the pot itself. The stick and the effects are separate items with their own numbers,
// so 1 is "stick in" for the pot but "resting" for brewStick.
constexpr int kNoStick = 0;
constexpr int kStickIn = 1;

constexpr int kStickResting = 1;
constexpr int kStickStirring = 2;
constexpr int kStirPasses = 2;

constexpr int kEffectResting = 0;
constexpr int kEffectPlaying = 1;

// A mix of this size that matches no recipe earns the badge and skips the wrong effect.
constexpr int kAllIngredients = 6;
constexpr int kBadge = 3;

constexpr Vec3 kDropFrom{84, 726, 0};
constexpr float kDropTo = -408.0F;
constexpr double kDropSeconds = 0.6;
constexpr float kPotionRiseTo = 600.0F;
constexpr double kPotionRiseSeconds = 0.6;
constexpr float kDroppedAlpha = 0.3F;
constexpr float kAgainFrom = 40.0F;
constexpr float kAgainTo = 260.0F;
constexpr double kAgainSeconds = 1.2;

// Null for an empty reference as well as for an object without an EnvItem.
EnvItem* ItemOf(const ObjRef& ref) {
  return ref ? ref->Get<EnvItem>() : nullptr;
}

// Whether the item shows pictures in its current state.
bool HasFramesNow(const ObjRef& ref) {
  const EnvItem* item = ItemOf(ref);
  return item != nullptr && HasFrames(ref.get(), item->state);
}
}  // namespace

// --- the pot ------------------------------------------------------------------

void SouthBrew::Fields(FieldVisitor& v) {
  v("stick", stick);
  v("brewStick", brewStick);
  v("wrong", wrong);
  v("right", right);
  v("potion1", potion1);
  v("potion2", potion2);
  v("potion3", potion3);
  v("badge", badge);
  v("mixList", mixList);
  v("potion1List", potion1List);
  v("potion2List", potion2List);
  v("potion3List", potion3List);
  v("output", output);
}

// A stick saved as used overrules the scene's state, so the pot cannot ask again for a stick that
// has already been spent.
int SouthBrew::MendedState(int sceneState) const {
  return SavedAsUsed(world(), stick) ? 1 : sceneState;
}

void SouthBrew::Start() {
  ChangeInfo();
}

// Does nothing until the stick is in, which lets Start call it for a pot in any state.
void SouthBrew::ChangeInfo() {
  if (state != kStickIn) {
    return;
  }
  if (EnvItem* shown = ItemOf(brewStick)) {
    shown->state = kStickResting;
    PlayImageList(brewStick.get());
  }
}

void SouthBrew::OnClick() {
  if (state == kStickIn) {
    // With nothing in the pot the stick still turns, but no recipe check follows, so an idle stir
    // is not judged wrong.
    if (mixList.empty()) {
      MixAction(nullptr);
    } else {
      MixItem();
    }
    return;
  }
  if (state != kNoStick) {
    return;
  }
  BagItem* entry = SelectedEntry(stick);
  if (entry == nullptr) {
    return;
  }
  entry->Remove();
  SetState(kStickIn);
  ChangeInfo();
}

void SouthBrew::MixItem() {
  ObjRef self(&gameObject());
  MixAction([this, self] {
    if (self) {
      CheckAfterStir();
    }
  });
}

void SouthBrew::MixAction(std::function<void()> action) {
  PlaySfx(world(), "brewstick");
  EnvItem* shown = ItemOf(brewStick);
  if (shown != nullptr) {
    // The state has to change before HasFramesNow is asked, because that looks for pictures of the
    // current state.
    shown->state = kStickStirring;
  }
  // With no stirring pictures there is nothing to wait for, so the follow-up runs at once.
  if (!HasFramesNow(brewStick)) {
    if (action) {
      action();
    }
    return;
  }
  ObjRef self(&gameObject());
  PlayImageList(brewStick.get(), 0, kStirPasses, [this, self, action = std::move(action)] {
    if (!self) {
      return;
    }
    // The stick goes back to rest before the action starts, so the result's effect plays beside a
    // still stick.
    if (EnvItem* rest = ItemOf(brewStick)) {
      rest->state = kStickResting;
      PlayImageList(brewStick.get());
    }
    if (action) {
      action();
    }
  });
}

// Order does not matter: the recipe {a, b} accepts the mix {b, a}, while {a, b, c} already fails
// on size. The test counts on a recipe's names being distinct, since {a, a} would accept {a, b}
// too.
bool SouthBrew::CheckMix(const std::vector<std::string>& potion, const std::vector<std::string>& list) {
  if (potion.size() != list.size()) {
    return false;
  }
  return std::all_of(potion.begin(), potion.end(), [&list](const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  });
}

void SouthBrew::CheckAfterStir() {
  std::vector<std::string> names;
  // Ingredients whose object is gone are left out, and so count neither towards a recipe nor
  // towards the full six.
  for (const ObjRef& item : mixList) {
    if (item) {
      names.push_back(item->name);
    }
  }
  const std::pair<const std::vector<std::string>*, const ObjRef*> recipes[] = {
      {&potion1List, &potion1}, {&potion2List, &potion2}, {&potion3List, &potion3}};
  for (const auto& [recipe, potion] : recipes) {
    if (CheckMix(*recipe, names)) {
      // Set before MixSuccess, whose finishing step reads output. The first recipe that matches
      // wins.
      output = *potion;
      MixSuccess();
      return;
    }
  }
  // Tested after the recipes, so a recipe of six ingredients would still win over the badge.
  if (names.size() == kAllIngredients) {
    EmptyMix();
    if (auto* badges = badge ? badge->Get<BadgeControl>() : nullptr) {
      badges->Excute(kBadge);
    }
    return;
  }
  MixWrong();
}

void SouthBrew::SetEffect(const ObjRef& effect, int s) {
  if (EnvItem* shown = ItemOf(effect)) {
    shown->state = s;
  }
}

// The mix stays in the pot while the effect plays; finish then empties it and brings out the
// potion. Without effect pictures finish runs immediately.
void SouthBrew::MixSuccess() {
  PlaySfx(world(), "bling");
  SetEffect(right, kEffectPlaying);
  ObjRef self(&gameObject());
  auto finish = [this, self] {
    if (!self) {
      return;
    }
    SetEffect(right, kEffectResting);
    PlayImageList(right.get());
    EmptyMix();
    if (auto* potion = output ? output->Get<ShelfEnvItem>() : nullptr) {
      // Asked before Excute, which could change the state this test depends on.
      if (potion->state != 0) {
        ShowAgain();
      }
      potion->Excute();
      world().StartTween({.target = output,
                          .property = TweenProperty::LocalPositionY,
                          .to = {kPotionRiseTo},
                          .duration = kPotionRiseSeconds});
    }
  };
  if (!HasFramesNow(right)) {
    finish();
    return;
  }
  PlayImageList(right.get(), 0, 1, finish);
}

// Follows the same course as MixSuccess with the other effect, and ends with an empty pot and no
// potion.
void SouthBrew::MixWrong() {
  PlaySfx(world(), "brewwrong");
  SetEffect(wrong, kEffectPlaying);
  ObjRef self(&gameObject());
  auto finish = [this, self] {
    if (!self) {
      return;
    }
    SetEffect(wrong, kEffectResting);
    PlayImageList(wrong.get());
    EmptyMix();
  };
  if (!HasFramesNow(wrong)) {
    finish();
    return;
  }
  PlayImageList(wrong.get(), 0, 1, finish);
}

void SouthBrew::EmptyMix() {
  // The places get their full opacity back before the list is cleared, as the list is what leads
  // to them. ShowMix comes last so that it sees the empty mix and hides the bubbles.
  for (const ObjRef& item : mixList) {
    if (auto* place = item ? item->Get<SouthMixItem>() : nullptr) {
      place->Excute();
    }
  }
  mixList = {};
  ShowMix();
}

void SouthBrew::ShowMix() {
  GameObject* shown = gameObject().Child("mixShown");
  if (shown == nullptr) {
    return;
  }
  // Bubbles are matched to ingredients by position, and stirHint uses up no index. With the
  // children bubble, stirHint, bubble and a mix of two, the bubbles show items 0 and 1. A bubble
  // past the end of the mix is hidden.
  std::size_t next = 0;
  for (const auto& bubble : shown->Children()) {
    if (bubble->name == "stirHint") {
      bubble->SetActive(!mixList.empty());
      continue;
    }
    const ObjRef item = next < mixList.size() ? mixList[next] : ObjRef();
    ++next;
    GameObject* icon = bubble->Child("icon");
    if (item && item->image && icon != nullptr && icon->image) {
      icon->image->picture = item->image->picture;
    }
    bubble->SetActive(static_cast<bool>(item));
  }
}

// The Part's rise of the potion moves nothing when the potion stands up there
// already or is in the bag: a ring of light with the potion's picture rises
// instead, so the brew does not look lost.
void SouthBrew::ShowAgain() {
  GameObject* shown = gameObject().Child("again");
  const auto* potion = output ? output->Get<ShelfEnvItem>() : nullptr;
  if (shown == nullptr || potion == nullptr) {
    return;
  }
  GameObject* icon = shown->Child("icon");
  if (icon != nullptr && icon->image && output->image) {
    icon->image->picture = output->image->picture;
  }
  // Put back to the start height each time, so the ring can rise again after an earlier brew left
  // it at the top.
  shown->localPosition.y = kAgainFrom;
  shown->SetActive(true);
  ObjRef rising(shown);
  world().StartTween({.target = rising,
                      .property = TweenProperty::LocalPositionY,
                      .to = {kAgainTo},
                      .duration = kAgainSeconds,
                      .ease = Ease::OutCubic,
                      .onComplete = [rising] {
                        if (rising) {
                          rising->SetActive(false);
                        }
                      }});
}

void SouthBrew::AddItem(GameObject* item) {
  if (item == nullptr) {
    return;
  }
  // Compares objects, not names: clicking a place again adds no second entry, which keeps the size
  // test in CheckMix meaningful.
  if (std::any_of(mixList.begin(), mixList.end(), [item](const ObjRef& r) { return r.get() == item; })) {
    return;
  }
  // The ingredient counts from here on, even while its picture is still falling; a stir in that
  // time includes it.
  mixList.emplace_back(item);
  GameObject* container = gameObject().Child("itemContainer");
  // With no container or picture there is no fall to wait for, so the bubbles are updated straight
  // away.
  if (container == nullptr || !item->image) {
    ShowMix();
    return;
  }
  // Only the picture falls: a copy carrying the place's item would save a state of its own.
  GameObject& copy = container->AddChild(item->name);
  copy.size = item->size;
  copy.image = *item->image;
  // Keeps the falling picture from catching clicks meant for what lies behind it.
  copy.image->clickable = false;
  // The place may have been dimmed to 0.3 just before this call, and the copied image would carry
  // that over; the falling picture is set back to full opacity.
  copy.image->color = {1, 1, 1, 1};
  copy.localPosition = kDropFrom;
  copy.localScale = {1, 1, 1};
  ObjRef falling(&copy);
  ObjRef self(&gameObject());
  // The mix shows what has landed in the pot, so a bubble comes up as each
  // ingredient sinks in.
  world().StartTween({.target = falling,
                      .property = TweenProperty::LocalPositionY,
                      .to = {kDropTo},
                      .duration = kDropSeconds,
                      .ease = Ease::InCubic,
                      .onComplete = [falling, self] {
                        if (falling) {
                          falling->Destroy();
                        }
                        if (auto* pot = self ? self->Get<SouthBrew>() : nullptr) {
                          pot->ShowMix();
                        }
                      }});
}

// --- an ingredient's place ----------------------------------------------------

void SouthMixItem::Fields(FieldVisitor& v) {
  v("Brew", Brew);
  v("bagItem", bagItem);
}

// The same rule as for the pot: a bag item saved as used means that this place has it.
int SouthMixItem::MendedState(int sceneState) const {
  return SavedAsUsed(world(), bagItem) ? 1 : sceneState;
}

// True only for this place's own bag item, and only once the place's saved state is 1.
bool SouthMixItem::SavedAsTaking(const GameObject& entry) const {
  return bagItem.get() == &entry && SavedStateOf(world(), &gameObject(), 0) == 1;
}

void SouthMixItem::OnClick() {
  GameObject& self = gameObject();
  if (state == 1) {
    if (self.image) {
      self.image->color = {1, 1, 1, self.image->color.a == 1.0F ? kDroppedAlpha : 1.0F};
    }
    MoveToBrew();
    return;
  }
  if (state != 0) {
    return;
  }
  BagItem* entry = SelectedEntry(bagItem);
  if (entry == nullptr) {
    return;
  }
  // This click only moves the item from the bag to its place. Dropping it into the pot takes
  // another click, which then finds state 1.
  entry->Remove();
  SetState(1);
  ChangeInfo();
}

void SouthMixItem::MoveToBrew() {
  PlaySfx(world(), "drop");
  if (auto* pot = Brew ? Brew->Get<SouthBrew>() : nullptr) {
    pot->AddItem(&gameObject());
  }
}

// Called by EmptyMix to make the place look full again. Its state stays 1, so the ingredient can
// be used in the next mix without the bag.
void SouthMixItem::Excute() {
  if (state == 1 && gameObject().image) {
    gameObject().image->color = {1, 1, 1, 1};
  }
}

void SouthMixItem::ChangeInfo() {
  PlayImageList(&gameObject());
}

}  // namespace er
