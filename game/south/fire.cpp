#include "game/south/fire.hpp"

#include <vector>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/image_animation.hpp"
#include "game/room/room.hpp"

namespace er {

ER_REGISTER(SouthFire) {}

void SouthFire::Fields(FieldVisitor& v) {
  v("container", container);
}

void SouthFire::Start() {
  if (auto* room = container ? container->Get<Room>() : nullptr) {
    room->OnActive(this, &SouthFire::OnActive);
  }
}

// The fire runs its frames only while the south wall is shown: a loop out of
// sight would wake the resting game every frame for pictures nobody sees.
void SouthFire::OnActive(bool active) {
  auto* audio = AudioManager::Instance(world());
  StopFrames();
  if (active) {
    PlayImageListInfinite(&gameObject());
    if (audio != nullptr) {
      audio->PlayMixMusic("fire");
    }
  } else if (audio != nullptr) {
    audio->StopMixMusic();
  }
}

void SouthFire::StopFrames() {
  std::vector<std::shared_ptr<ImageAnimation>> mine;
  for (const auto& a : ImageAnimationControl::animationList(world())) {
    if (a->item.get() == &gameObject()) {
      mine.push_back(a);
    }
  }
  for (const auto& a : mine) {
    ImageAnimationControl::RemoveAnimation(world(), a);
  }
}

}  // namespace er
