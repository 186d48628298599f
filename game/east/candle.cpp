/*
 * Takes taps on the candle through three steps: zoom in, burn the selected match, take the paper.
 * OnView keeps ViewState in step with the zoom, and OnClick reads it to choose between zooming and
 * acting on state. OnRoomActive starts and stops the candle's loop as the wall comes and goes, in
 * any state past unlit.
 */
#include "game/east/candle.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/room.hpp"
#include "game/room/view_scale.hpp"

namespace er {

ER_REGISTER(EastCandle) {
  ops.Add("OnClick", &EastCandle::OnClick);
}

namespace {
constexpr int kUnlit = 0;
constexpr int kLit = 1;
constexpr int kPaperTaken = 2;
constexpr const char* kLoop = "candle";
}  // namespace

void EastCandle::Fields(FieldVisitor& v) {
  v("bag", bag);
  v("match", match);
  v("paper3", paper3);
  v("container", container);
}

void EastCandle::Start() {
  if (auto* zoom = gameObject().Get<ViewScale>()) {
    zoom->OnScale(this, &EastCandle::OnView);
  }
  if (auto* room = container ? container->Get<Room>() : nullptr) {
    room->OnActive(this, &EastCandle::OnRoomActive);
  }
  ChangeInfo();
}

void EastCandle::OnView(bool zoomed) {
  ViewState = zoomed ? 1 : 0;
}

void EastCandle::OnRoomActive(bool shown) {
  if (state == kUnlit) {
    return;
  }
  AudioManager* audio = AudioManager::Instance(world());
  if (audio == nullptr) {
    return;
  }
  if (shown) {
    audio->PlayMixMusic(kLoop);
  } else if (audio->currentMixMusic == kLoop) {
    // Another wall's loop may already be playing; only the candle's own stops.
    audio->StopMixMusic();
  }
}

void EastCandle::OnClick() {
  if (ViewState == 0) {
    if (auto* zoom = gameObject().Get<ViewScale>()) {
      zoom->Excute(true);
    }
    return;
  }
  switch (state) {
    case kUnlit:
      // With no selected entry for the match, state stays 0 and the ChangeInfo below draws
      // nothing.
      if (BagItem* entry = SelectedEntry(match)) {
        entry->Remove();
        PlaySfx(world(), "match");
        SetState(kLit);
      }
      ChangeInfo();
      break;
    case kLit:
      // Redraws only when the take succeeds. Once state is 2, a tap in the close-up falls to the
      // default case and does nothing.
      if (TakeIntoBag(*this, "candle", bag, paper3, &gameObject(), kPaperTaken)) {
        ChangeInfo();
      }
      break;
    default: break;
  }
}

void EastCandle::ChangeInfo() {
  if (state == kLit || state == kPaperTaken) {
    PlayImageList(&gameObject());
  }
}

}  // namespace er
