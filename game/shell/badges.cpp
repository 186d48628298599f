/*
 * Grants badges, shows a notice for each new one, and gives earned icons their look on the ending
 * screen. BadgeControl writes 1 under a store key such as "badge3", and OrvaneBadge reads the key
 * named in its badge field when it starts.
 */
#include "game/shell/badges.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"

namespace er {

ER_REGISTER(BadgeControl) {
  ops.Add("OnClick", &BadgeControl::OnClick);
}
ER_REGISTER(OrvaneBadge) {}

void BadgeControl::Fields(FieldVisitor& v) {
  v("badgeList", badgeList);
}

void BadgeControl::Excute(int index) {
  const std::string key = "badge" + std::to_string(index);
  KeyValueStore& store = world().store();
  if (store.GetInt(key, 0) == 1) {
    return;
  }
  PlaySfx(world(), "badge");
  store.SetInt(key, 1);
  if (auto& backdrop = gameObject().image) {
    // The backdrop has to take clicks while the notice is open and stop taking them once OnClick
    // has closed it.
    backdrop->clickable = true;
    backdrop->color = {0, 0, 0, 0.8F};
  }
  SetCloseColor(1);
  // A number without a picture (none listed, or not a badge number at all) opens the notice bare.
  if (index >= 1 && static_cast<std::size_t>(index) <= badgeList.size()) {
    // Badge 1 is entry 0; a listed but empty reference also leaves the notice bare.
    if (GameObject* picture = badgeList[static_cast<std::size_t>(index) - 1].get()) {
      picture->SetActive(true);
    }
  }
}

void BadgeControl::OnClick() {
  if (auto& backdrop = gameObject().image) {
    backdrop->clickable = false;
    backdrop->color = {0, 0, 0, 0};
  }
  SetCloseColor(0);
  for (const ObjRef& picture : badgeList) {
    if (picture) {
      picture->SetActive(false);
    }
  }
}

void BadgeControl::SetCloseColor(float alpha) {
  GameObject* close = gameObject().Child("close");
  if (close != nullptr && close->image) {
    close->image->color = {1, 1, 1, alpha};
  }
}

void OrvaneBadge::Fields(FieldVisitor& v) {
  v("badge", badge);
  v("hasBadge", hasBadge);
  v("icon", icon);
}

void OrvaneBadge::UpdateIcon() {
  // OrvaneEndFrame5 reads hasBadge half a second after its own start, so it has to be settled by
  // then.
  hasBadge = false;
  if (world().store().GetInt(badge, 0) == 1) {
    if (gameObject().image) {
      gameObject().image->picture = icon.file;
    }
    hasBadge = true;
  }
}

}  // namespace er
