/*
 * Plays an object's click sound, on a full click for one type and on release for the other.
 */
#include "game/room/tap_items.hpp"

#include "engine/scene/registry.hpp"
#include "game/room/audio_manager.hpp"

namespace er {

ER_REGISTER(NoUse) {}
ER_REGISTER(TapItem) {}

void NoUse::OnPointerClick() {
  PlaySfx(world(), clickSound);
}

void TapItem::OnPointerUp() {
  PlaySfx(world(), clickSound);
}

}  // namespace er
