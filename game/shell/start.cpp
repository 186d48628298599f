/*
 * Leads from launch into the room. OrvaneStartVideo decides in Awake whether the intro is due, and
 * its StartGame, reached directly or when the clip ends, shows the next screen and hides the
 * intro's container. GameStart then plays the home music and, on the enter button, runs a routine
 * that swaps the start screen for the room behind a black overlay.
 */
#include "game/shell/start.hpp"

#include "engine/media/video_player.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/room.hpp"
#include "game/shell/black.hpp"

namespace er {

ER_REGISTER(OrvaneStartVideo) {}
ER_REGISTER(GameStart) {
  ops.Add("StartGame", &GameStart::StartGame);
}

void OrvaneStartVideo::Fields(FieldVisitor& v) {
  v("videoplayer", videoplayer);
  v("start", start);
  v("end", end);
  v("container", container);
  v("autoplay", autoplay);
}

bool OrvaneStartVideo::ShouldVidePlay() const {
  KeyValueStore& store = world().store();
  return !store.HasKey("startvideo") || store.GetInt("startvideo") == 0;
}

void OrvaneStartVideo::InitSetting() {
  world().store().SetInt("music", 1);
  world().store().SetInt("sound", 1);
}

void OrvaneStartVideo::Awake() {
  autoplay = ShouldVidePlay();
  // Woken while the window is still being opened: the clip can be opened meanwhile.
  if (auto* player = autoplay && videoplayer ? videoplayer->Get<VideoPlayer>() : nullptr) {
    player->Prepare();
  }
}

void OrvaneStartVideo::Start() {
  if (!autoplay) {
    StartGame();
    return;
  }
  // Reached only while the intro is due, so launches that skip it keep the player's own switch
  // settings.
  InitSetting();
  auto* player = videoplayer ? videoplayer->Get<VideoPlayer>() : nullptr;
  // Without a player no end event would come, so the game moves on at once.
  if (player == nullptr) {
    StartGame();
    return;
  }
  player->loopPointReached.Add(this, &OrvaneStartVideo::StartGame);
  player->Play();
  // The screen that follows can be got ready while the clip plays, so that it shows without a wait.
  if (GameObject* next = Next()) {
    world().ShowSoon(*next);
  }
}

GameObject* OrvaneStartVideo::Next() const {
  return world().store().GetInt("end", 0) == 1 ? end.get() : start.get();
}

void OrvaneStartVideo::StartGame() {
  KeyValueStore& store = world().store();
  if (GameObject* next = Next()) {
    next->SetActive(true);
  }
  // Marked when the intro gives way, not when it begins: quitting during the clip leaves it due at
  // the next launch.
  if (store.GetInt("end", 0) != 1) {
    store.SetInt("startvideo", 1);
  }
  if (container) {
    container->SetActive(false);
  }
}

void GameStart::Fields(FieldVisitor& v) {
  v("container", container);
  v("control", control);
  v("black", black);
}

void GameStart::Start() {
  PlayMusic(world(), "home", true);
}

void GameStart::StartGame() {
  PlaySfx(world(), "enternow");
  entering_ = StartRoutine(Enter());
}

Routine GameStart::Enter() {
  if (auto* overlay = black ? black->Get<Black>() : nullptr) {
    overlay->FadeIn(nullptr);
  }
  // The fixed two seconds, not the end of the fade, decide when the room is set up and the start
  // screen hidden.
  co_await Wait(2.0);
  if (auto* dir = control ? control->Get<DirControl>() : nullptr) {
    dir->InitRoom();
  }
  if (container) {
    container->SetActive(false);
  }
  // Looked up again: nothing held across the wait may have gone meanwhile.
  if (auto* overlay = black ? black->Get<Black>() : nullptr) {
    overlay->FadeOut(nullptr);
  }
  entering_ = {};
}

}  // namespace er
