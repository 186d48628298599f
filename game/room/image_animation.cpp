#include "game/room/image_animation.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

ER_REGISTER(EnvItemImage) {}
ER_REGISTER(ImageAnimationControl) {}

namespace {
struct AnimationService {
  std::vector<std::shared_ptr<ImageAnimation>> list;
  // The soonest step of any animation in the list, kept as they join so that
  // setting up many animations does not walk the list once per addition.
  std::optional<std::int64_t> due;
};
}  // namespace

void EnvItemImage::Fields(FieldVisitor& v) {
  v("ImageList", ImageList);
  v("startState", startState);
  v("ImageIndexList", ImageIndexList);
}

// ImageIndexList holds the last picture index of each state, inclusive, counted from startState.
// With startState 1 and the list {2, 5}, state 1 gets pictures 0 to 2 and state 2 gets 3 to 5.
std::optional<std::vector<Picture>> EnvItemImage::Range(int s) const {
  if (s < startState) {
    return std::nullopt;
  }
  const auto k = static_cast<std::size_t>(s - startState);
  // Ranges the scene does not give are treated as "no pictures".
  if (k >= ImageIndexList.size()) {
    return std::nullopt;
  }
  const int first = k == 0 ? 0 : ImageIndexList[k - 1] + 1;
  const int last = ImageIndexList[k];
  // Indexes come from scene data, so a negative, reversed or overlong range is rejected before
  // iterators are formed from it.
  if (first < 0 || last < first || static_cast<std::size_t>(last) >= ImageList.size()) {
    return std::nullopt;
  }
  return std::vector<Picture>(ImageList.begin() + first, ImageList.begin() + last + 1);
}

bool HasFrames(const GameObject* object, int s) {
  const auto* image = object != nullptr ? object->Get<EnvItemImage>() : nullptr;
  return image != nullptr && image->Range(s).has_value();
}

void ImageAnimation::Fields(FieldVisitor& v) {
  v("loop", loop);
  v("currentLoop", currentLoop);
  v("currentIndex", currentIndex);
  v("ImageList", ImageList);
  v("delay", delay);
  v("gap", gap);
  v("lastTriggerTime", lastTriggerTime);
  v("item", item);
}

void ImageAnimationControl::Fields(FieldVisitor& v) {
  // The running animations are shown with the ticker, though they belong to the session.
  std::vector<ImageAnimation> running;
  for (const auto& a : animationList(world())) {
    running.push_back(*a);
  }
  v("animationList", running);
}

std::vector<std::shared_ptr<ImageAnimation>>& ImageAnimationControl::animationList(World& world) {
  return world.Service<AnimationService>().list;
}

void ImageAnimationControl::AddAnimation(World& world, std::shared_ptr<ImageAnimation> animation) {
  animation->lastTriggerTime = GetTime(world) + animation->delay - animation->gap;
  auto& service = world.Service<AnimationService>();
  const std::int64_t at = animation->lastTriggerTime + animation->gap;
  service.due = service.due ? std::min(*service.due, at) : at;
  service.list.push_back(std::move(animation));
  world.SetAnimationsDueMs(service.due);
}

// Matches by pointer, not by content, and does not run OnFinish.
void ImageAnimationControl::RemoveAnimation(World& world, const std::shared_ptr<ImageAnimation>& animation) {
  std::erase(animationList(world), animation);
  NoteNextDue(world);
}

void ImageAnimationControl::Clear(World& world) {
  animationList(world) = {};
  NoteNextDue(world);
}

// Tells the session when the ticker next has work, so an idle window can sleep until then.
void ImageAnimationControl::NoteNextDue(World& world) {
  auto& service = world.Service<AnimationService>();
  std::optional<std::int64_t> due;
  for (const auto& a : service.list) {
    const std::int64_t at = a->lastTriggerTime + a->gap;
    due = due ? std::min(*due, at) : at;
  }
  service.due = due;
  world.SetAnimationsDueMs(due);
}

std::int64_t ImageAnimationControl::GetTime(World& world) {
  return world.NowMs();
}

void ImageAnimationControl::Update() {
  Tick(world(), GetTime(world()));
}

// Shows at most one new picture per animation. Three pictures with loop 1 and gap 333, first due
// at 1000, appear at 1000, 1333 and 1666 if the ticks are on time. OnFinish runs at 1666, as the
// last one appears.
void ImageAnimationControl::Tick(World& world, std::int64_t now) {
  std::vector<std::shared_ptr<ImageAnimation>> kept;
  std::vector<std::shared_ptr<ImageAnimation>> finished;
  // Nothing joins the list until the finish actions below run, so take it whole.
  const std::vector<std::shared_ptr<ImageAnimation>> current = std::exchange(animationList(world), {});
  kept.reserve(current.size());
  for (const auto& a : current) {
    if (now - a->lastTriggerTime < a->gap) {
      kept.push_back(a);
      continue;
    }
    // A finished animation stays listed for one more gap and is dropped here. Its finish action
    // has already run, so it is not queued again.
    if (a->loop >= 0 && a->currentLoop >= a->loop) {
      continue;
    }
    a->currentIndex += 1;
    GameObject* item = a->item.get();
    // Only the drawing depends on the item. If the item is gone the counters still advance, so a
    // finite animation still ends.
    if (item != nullptr && item->image && a->currentIndex < static_cast<int>(a->ImageList.size())) {
      item->image->picture = a->ImageList[static_cast<std::size_t>(a->currentIndex)].file;
    }
    // The size is cast before subtracting, so an empty list gives -1 instead of wrapping round,
    // and each step then counts as a whole loop.
    if (a->currentIndex >= static_cast<int>(a->ImageList.size()) - 1) {
      a->currentLoop += 1;
      a->currentIndex = -1;
      if (a->loop >= 0 && a->currentLoop >= a->loop) {
        finished.push_back(a);
      }
    }
    // Counted from the actual tick, not the due time. A step due at 1333 but run at 1400 makes the
    // next one due at 1733, so a late frame causes no burst of catching up.
    a->lastTriggerTime = now;
    kept.push_back(a);
  }
  // Must be stored before the finish actions run: they may add, remove or clear animations, and a
  // later assignment would overwrite that.
  animationList(world) = std::move(kept);
  NoteNextDue(world);
  for (const auto& a : finished) {
    if (a->OnFinish) {
      a->OnFinish();
    }
  }
}

}  // namespace er
