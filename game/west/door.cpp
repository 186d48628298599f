/*
 * Runs the west door's lock and the hand behind it that trades gems for rewards. A tap tries the
 * lock; with the key selected, UnLock opens it after a second and calls the hand's Excute, as
 * later taps on the open door do. The hand steps through numbered states, with animation callbacks
 * moving it from taking a gem to holding out the reward. Trades are appended to a stored record,
 * which decides the badge and helps MendedState restore the hand.
 */
#include "game/west/door.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/shell/badges.hpp"

namespace er {

ER_REGISTER(WestDoor) {
  ops.Add("OnClick", &WestDoor::OnClick);
}
ER_REGISTER(WestHand) {}

namespace {
constexpr double kLockSeconds = 1.0;
constexpr double kSettleSeconds = 1.0;
constexpr const char* kTradeKey = "handExchage";
// The record joins gem names without a separator, as in bluegem, then bluegemyellowgem. It must
// equal this whole string, so the same trades in another order do not match.
constexpr const char* kBadgeOrder = "bluegemyellowgempurplegem";

constexpr int kLockTried = 1;
constexpr int kLockOpening = 2;
constexpr int kLockOpen = 3;

// Hand states: hidden, coming out, waiting, refusing, then taking and holding out each reward.
constexpr int kHidden = 0;
constexpr int kComingOut = 1;
constexpr int kWaiting = 2;
constexpr int kRefusing = 3;
// Each taking state sits one below its holding state, because ExChangeItem reaches the reward with
// IncreaseState: 4 to 5, 6 to 7, 8 to 9.
constexpr int kTakingBlue = 4;
constexpr int kHoldingTongue = 5;
constexpr int kTakingYellow = 6;
constexpr int kHoldingEye = 7;
constexpr int kTakingPurple = 8;
constexpr int kHoldingOctopus = 9;

BagItem* EntryOf(const ObjRef& ref) {
  return ref ? ref->Get<BagItem>() : nullptr;
}
}  // namespace

void WestDoor::Fields(FieldVisitor& v) {
  v("key", key);
  v("lockItem", lockItem);
  v("hand", hand);
  v("lockClock", lockClock);
}

int WestDoor::MendedState(int sceneState) const {
  return SavedStateOf(world(), lockItem.get(), 0) == kLockOpen || SavedAsUsed(world(), key) ? 1 : sceneState;
}

void WestDoor::ChangeInfo() {
  if (state == 0 || state == 1) {
    PlayImageList(&gameObject());
  }
}

void WestDoor::OnClick() {
  if (state == 1) {
    if (auto* h = hand ? hand->Get<WestHand>() : nullptr) {
      h->Excute();
    }
    return;
  }
  // A running lockClock means a try or an opening is still playing; a second tap would start a
  // rival timer on the same lock.
  if (state != 0 || lockClock) {
    return;
  }
  EnvItem* lock = lockItem ? lockItem->Get<EnvItem>() : nullptr;
  if (SelectedEntry(key) != nullptr) {
    PlaySfx(world(), "handopen");
    if (lock != nullptr) {
      lock->SetState(kLockOpening, false);
      PlayImageList(lockItem.get());
    }
    lockClock = StartRoutine(UnLock());
    return;
  }
  PlaySfx(world(), "locked");
  if (lock != nullptr) {
    lock->SetState(kLockTried, false);
    PlayImageList(lockItem.get());
  }
  lockClock = StartRoutine(Lock());
}

Routine WestDoor::Lock() {
  co_await Wait(kLockSeconds);
  if (EnvItem* lock = lockItem ? lockItem->Get<EnvItem>() : nullptr) {
    lock->SetState(0, false);
    PlayImageList(lockItem.get());
  }
  lockClock = {};
}

// The key leaves the bag only after the wait, then the lock and the door change state. MendedState
// accepts either a used key or an open lock, so one of them is enough to find the door open.
Routine WestDoor::UnLock() {
  co_await Wait(kLockSeconds);
  if (BagItem* entry = EntryOf(key)) {
    entry->Remove();
  }
  if (EnvItem* lock = lockItem ? lockItem->Get<EnvItem>() : nullptr) {
    lock->SetState(kLockOpen);
    PlayImageList(lockItem.get());
  }
  SetState(1);
  lockClock = {};
  if (auto* h = hand ? hand->Get<WestHand>() : nullptr) {
    h->Excute();
  }
  ChangeInfo();
}

void WestHand::Fields(FieldVisitor& v) {
  v("bluegem", bluegem);
  v("purplegem", purplegem);
  v("yellowgem", yellowgem);
  v("tongue", tongue);
  v("eye", eye);
  v("octopus", octopus);
  v("bag", bag);
  v("badge", badge);
  v("exchangeClock", exchangeClock);
}

bool WestHand::CanReachState(int v) const {
  return v == kHidden || v == kWaiting || v == kHoldingTongue || v == kHoldingEye || v == kHoldingOctopus;
}

// The end of the record names the last trade. If that is the yellow gem, the hand waits (2) when
// the eye is in the bag or taken, and otherwise still holds it out (7). A record with no matching
// ending falls through to the door's saved state.
int WestHand::MendedState(int sceneState) const {
  const std::string record = world().store().GetString(kTradeKey, "");
  const struct {
    const ObjRef& gem;
    const ObjRef& reward;
    int holding;
  } trades[] = {
      {bluegem, tongue, kHoldingTongue}, {yellowgem, eye, kHoldingEye}, {purplegem, octopus, kHoldingOctopus}};
  for (const auto& trade : trades) {
    if (trade.gem && trade.reward && record.ends_with(trade.gem->name)) {
      const bool handedOver = SavedInBag(world(), trade.reward->name) || SavedAsTakenByAnyone(world(), *trade.reward);
      return handedOver ? kWaiting : trade.holding;
    }
  }
  bool doorOpen = false;
  // The hand holds no reference to its door, so the scene is searched for the door whose hand is
  // this object.
  for (const auto& root : world().Roots()) {
    ForEachDepthFirst(*root, [&](GameObject& o) {
      const auto* door = o.Get<WestDoor>();
      doorOpen =
          doorOpen || (door != nullptr && door->hand.get() == &gameObject() && SavedStateOf(world(), &o, 0) == 1);
    });
  }
  return doorOpen ? kWaiting : sceneState;
}

void WestHand::ChangeInfo() {
  switch (state) {
    case kHidden:
    case kWaiting:
    case kHoldingTongue:
    case kHoldingEye:
    case kHoldingOctopus: PlayImageList(&gameObject()); break;
    default: break;
  }
}

void WestHand::Excute() {
  switch (state) {
    case kHidden: {
      SetState(kComingOut, false);
      ObjRef self(&gameObject());
      // The callback may run after the object is gone, so self is tested before state or another
      // member is touched.
      PlayImageList(&gameObject(), 0, 1, [self, this] {
        if (self && state == kComingOut) {
          IncreaseState();
          ChangeInfo();
        }
      });
      break;
    }
    case kWaiting:
      // After a trade or a refusal, the clock holds off the next one until ExChange has settled
      // the picture.
      if (exchangeClock) {
        return;
      }
      if (SelectedEntry(bluegem) != nullptr) {
        SetState(kTakingBlue, false);
        ExChangeItem(bluegem);
      } else if (SelectedEntry(purplegem) != nullptr) {
        SetState(kTakingPurple, false);
        ExChangeItem(purplegem);
      } else if (SelectedEntry(yellowgem) != nullptr) {
        SetState(kTakingYellow, false);
        ExChangeItem(yellowgem);
      } else {
        PlaySfx(world(), "handwrong");
        SetState(kRefusing, false);
        PlayImageList(&gameObject());
        ExchangeError();
      }
      break;
    case kHoldingTongue: GiveReward(tongue); break;
    case kHoldingEye: GiveReward(eye); break;
    case kHoldingOctopus: GiveReward(octopus); break;
    default: break;
  }
}

void WestHand::GiveReward(const ObjRef& reward) {
  // With nothing to hand over the hand keeps holding it out, rather than lose the reward.
  if (!TakeIntoBag(*this, "hand", bag, reward, &gameObject(), kWaiting)) {
    return;
  }
  ChangeInfo();
}

// The caller must set the taking state first, since the callback's IncreaseState counts on it. The
// gem stays in the bag until the frames end, and the callback keeps its own reference to it.
void WestHand::ExChangeItem(const ObjRef& inputItem) {
  PlaySfx(world(), "hand");
  ObjRef self(&gameObject());
  ObjRef gem = inputItem;
  PlayImageList(&gameObject(), 0, 1, [self, gem, this] {
    if (!self) {
      return;
    }
    IncreaseState();
    if (BagItem* entry = EntryOf(gem)) {
      entry->Remove();
    }
    exchangeClock = StartRoutine(ExChange());
    KeyValueStore& store = world().store();
    const std::string record = store.GetString(kTradeKey, "") + (gem ? gem->name : std::string());
    store.SetString(kTradeKey, record);
    if (record == kBadgeOrder) {
      if (auto* badges = badge ? badge->Get<BadgeControl>() : nullptr) {
        badges->Excute(1);
      }
    }
  });
}

// The refusing frames start before the state returns to waiting, so from here only exchangeClock
// keeps a tap from starting a trade.
void WestHand::ExchangeError() {
  PlayImageList(&gameObject());
  SetState(kWaiting);
  exchangeClock = StartRoutine(ExChange());
}

Routine WestHand::ExChange() {
  co_await Wait(kSettleSeconds);
  PlayImageList(&gameObject());
  exchangeClock = {};
}

}  // namespace er
