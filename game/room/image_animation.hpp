#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/behaviour.hpp"

namespace er {

// The pictures of an item, one range of consecutive pictures per state.
class EnvItemImage final : public Behaviour {
  ER_BEHAVIOUR(EnvItemImage)

 public:
  std::vector<Picture> ImageList;  // NOLINT(readability-identifier-naming)
  int startState = 0;
  std::vector<int> ImageIndexList;  // NOLINT(readability-identifier-naming)

  void Fields(FieldVisitor& v) override;
  // The pictures of state `s`, or nothing when the state has none.
  [[nodiscard]] std::optional<std::vector<Picture>> Range(int s) const;
};

// Whether `object` has pictures for state `s`. An animation of a state without
// any never finishes, so a step that waits for its end must go on at once.
bool HasFrames(const GameObject* object, int s);

// One running frame animation.
struct ImageAnimation {
  int loop = -1;
  int currentLoop = 0;
  int currentIndex = -1;
  std::vector<Picture> ImageList;  // NOLINT(readability-identifier-naming)
  int delay = 0;
  int gap = 333;
  std::int64_t lastTriggerTime = 0;
  ObjRef item;
  std::function<void()> OnFinish;  // NOLINT(readability-identifier-naming)

  void Fields(FieldVisitor& v);
};

// The ticker: advances every running animation once per frame by the wall
// clock. The list of animations belongs to the session, not to a scene.
class ImageAnimationControl final : public Behaviour {
  ER_BEHAVIOUR(ImageAnimationControl)

 public:
  void Fields(FieldVisitor& v) override;
  [[nodiscard]] bool HasUpdate() const override { return true; }
  void Update() override;

  static void AddAnimation(World& world, std::shared_ptr<ImageAnimation> animation);
  static void RemoveAnimation(World& world, const std::shared_ptr<ImageAnimation>& animation);
  static void Clear(World& world);
  static std::int64_t GetTime(World& world);
  static std::vector<std::shared_ptr<ImageAnimation>>& animationList(World& world);

  // One tick at `now` over the session's list.
  static void Tick(World& world, std::int64_t now);

 private:
  static void NoteNextDue(World& world);
};

}  // namespace er
