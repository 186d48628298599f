/*
 * Plays the ending as a chain of objects, each switching on the next. OrvaneEnd starts the music
 * and the first frame; frames 1 to 3 move on by timed routines launched from Start, frame 4 waits
 * for a tap, and frame 5 chooses the closing message from the badge icons. PlayAgain leaves the
 * chain: it clears the stored progress, then requests the main scene.
 */
#include "game/shell/ending.hpp"

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/image_animation.hpp"
#include "game/shell/badges.hpp"

namespace er {

ER_REGISTER(OrvaneEnd) {
  ops.Add("PlayAgain", &OrvaneEnd::PlayAgain);
}
ER_REGISTER(OrvaneEndFrame1) {}
ER_REGISTER(OrvaneEndFrame2) {}
ER_REGISTER(OrvaneEndFrame3) {}
ER_REGISTER(OrvaneEndFrame4) {
  ops.Add("OnClick", &OrvaneEndFrame4::OnClick);
}
ER_REGISTER(OrvaneEndFrame5) {}

namespace {
constexpr double kFrameSeconds = 1.5;

void SwitchOn(const ObjRef& frame) {
  if (frame) {
    frame->SetActive(true);
  }
}
}  // namespace

void OrvaneEnd::Fields(FieldVisitor& v) {
  v("frame1", frame1);
}

void OrvaneEnd::Excute() {
  PlayMusic(world(), "end", false);
  SwitchOn(frame1);
}

void OrvaneEnd::PlayAgain() {
  // The store is reset before the load is requested, so the new scene starts from the cleared
  // progress.
  ResetGame();
  ImageAnimationControl::Clear(world());
  world().RequestSceneLoad("mainScene");
}

void OrvaneEnd::ResetGame() {
  KeyValueStore& store = world().store();
  // A setting that was never written stays unwritten: missing means "on" for
  // the settings, and writing 0 in its place would switch them off.
  std::vector<std::pair<std::string, StoreValue>> kept;
  for (const char* key : {"music", "sound", "hints"}) {
    if (auto it = store.Entries().find(key); it != store.Entries().end()) {
      kept.emplace_back(key, it->second);
    }
  }
  // The intro flag has no such meaning: missing and 0 both play the intro.
  kept.emplace_back("startvideo", std::int64_t{store.GetInt("startvideo", 0)});
  // The kept values must be copied out before this call, which empties the store. They are then
  // written back by type, text as text and numbers as numbers.
  store.DeleteAll();
  for (const auto& [key, value] : kept) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      // With a 32-bit int, a stored 3000000000 lies above the limit of 2147483647 and is dropped
      // instead of being cut to a different number by the cast.
      store.SetString(key, *text);
    } else if (const auto number = std::get<std::int64_t>(value);
               number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
      // A number beyond int reads as missing anyway, so it is not written back.
      store.SetInt(key, static_cast<int>(number));
    }
  }
}

void OrvaneEndFrame1::Fields(FieldVisitor& v) {
  v("frame2", frame2);
}

void OrvaneEndFrame1::Start() {
  StartRoutine(Next());
}

Routine OrvaneEndFrame1::Next() {
  co_await Wait(kFrameSeconds);
  // The next frame goes on before this one goes off, so there is no moment with neither active.
  SwitchOn(frame2);
  gameObject().SetActive(false);
}

void OrvaneEndFrame2::Fields(FieldVisitor& v) {
  v("frame3", frame3);
}

void OrvaneEndFrame2::Start() {
  StartRoutine(Next());
}

Routine OrvaneEndFrame2::Next() {
  co_await Wait(kFrameSeconds);
  SwitchOn(frame3);
  gameObject().SetActive(false);
}

void OrvaneEndFrame3::Fields(FieldVisitor& v) {
  v("frame4", frame4);
}

void OrvaneEndFrame3::Start() {
  // The move starts from this fixed position and scale, whatever the scene had set.
  gameObject().localPosition = {0, 0, 0};
  gameObject().localScale = {1, 1, 1};
  StartRoutine(Move());
}

Routine OrvaneEndFrame3::Move() {
  co_await Wait(kFrameSeconds);
  GameObject& self = gameObject();
  world().StartTween({.target = &self, .property = TweenProperty::LocalPositionY, .to = {-1000}, .duration = 0.6});
  world().StartTween(
      {.target = &self, .property = TweenProperty::LocalScale, .to = {0.8F, 0.8F, 0.8F}, .duration = 0.6});
  // This wait equals the length of both tweens, so frame 4 appears as they end. Unlike frames 1
  // and 2, this frame is not switched off and stays at its lowered, smaller place.
  co_await Wait(0.6);
  SwitchOn(frame4);
}

void OrvaneEndFrame4::Fields(FieldVisitor& v) {
  v("frame5", frame5);
  v("enableClick", enableClick);
}

void OrvaneEndFrame4::Start() {
  // The flag is also a scene field, so it is cleared here to make the wait hold whatever value was
  // loaded.
  enableClick = false;
  StartRoutine(Next());
}

Routine OrvaneEndFrame4::Next() {
  co_await Wait(3.0);
  enableClick = true;
}

void OrvaneEndFrame4::OnClick() {
  if (!enableClick) {
    return;
  }
  SwitchOn(frame5);
  gameObject().SetActive(false);
}

void OrvaneEndFrame5::Fields(FieldVisitor& v) {
  v("badgeList", badgeList);
  v("text", text);
  v("t1", t1);
  v("t2", t2);
}

void OrvaneEndFrame5::Start() {
  StartRoutine(Notice());
}

Routine OrvaneEndFrame5::Notice() {
  // By then every icon has looked up its own badge.
  co_await Wait(0.5);
  // One unearned badge is enough for t1, and so is an empty reference or an icon without an
  // OrvaneBadge. An empty list leaves this true and gives t2.
  bool all = true;
  for (const ObjRef& icon : badgeList) {
    const auto* badge = icon ? icon->Get<OrvaneBadge>() : nullptr;
    all = all && badge != nullptr && badge->hasBadge;
  }
  if (text) {
    if (!text->text) {
      text->text.emplace();
    }
    text->text->value = all ? t2 : t1;
  }
}

}  // namespace er
