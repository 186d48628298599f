#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"

namespace er {

// The badge notice over the room. Granting a new badge stores its flag and
// opens the notice with the badge's picture; a tap closes it. A badge already
// earned is granted at most once per play-through.
class BadgeControl final : public Behaviour {
  ER_BEHAVIOUR(BadgeControl)

 public:
  std::vector<ObjRef> badgeList;  // entry k - 1 is the picture of badge k

  void Fields(FieldVisitor& v) override;

  void Excute(int index);
  void OnClick();

 private:
  void SetCloseColor(float alpha);
};

// One badge icon on the ending screen, in its earned or unearned look.
class OrvaneBadge final : public Behaviour {
  ER_BEHAVIOUR(OrvaneBadge)

 public:
  std::string badge;  // the store key of the badge
  bool hasBadge = false;
  Picture icon;  // the earned look; the scene picture is the unearned one

  void Fields(FieldVisitor& v) override;
  void Start() override { UpdateIcon(); }
  void UpdateIcon();
};

}  // namespace er
