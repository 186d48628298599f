/*
 * Drives the settings panel: showing and hiding it, dimming pressed buttons, and switches that
 * pass a stored setting on to the audio channels. A switch takes its value from the store in
 * Awake, applies it in Start through UpdateBtn, and on a click flips it, applies it and writes it
 * back. The shared steps live in OrvaneSwitchButton; a concrete switch supplies its key and what
 * Apply does.
 */
#include "game/shell/settings.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"

namespace er {

ER_REGISTER(OrvaneSetting) {
  ops.Add("Show", &OrvaneSetting::Show).Add("Close", &OrvaneSetting::Close);
}
ER_REGISTER(ClosedAfterLaunch) {}
ER_REGISTER(OrvaneButton) {
  ops.Add("OnDown", &OrvaneButton::OnDown).Add("OnUp", &OrvaneButton::OnUp);
}
ER_REGISTER(OrvaneMusicSwitchButton) {
  ops.Add("OnDown", &OrvaneButton::OnDown).Add("OnUp", &OrvaneButton::OnUp);
  ops.Add("OnClick", &OrvaneSwitchButton::OnClick);
}
ER_REGISTER(OrvaneSoundSwitchButton) {
  ops.Add("OnDown", &OrvaneButton::OnDown).Add("OnUp", &OrvaneButton::OnUp);
  ops.Add("OnClick", &OrvaneSwitchButton::OnClick);
}
ER_REGISTER(OrvaneUrlButton) {
  ops.Add("OnDown", &OrvaneButton::OnDown).Add("OnUp", &OrvaneButton::OnUp);
  ops.Add("OnClick", &OrvaneUrlButton::OnClick);
}

void OrvaneSetting::Fields(FieldVisitor& v) {
  v("setting", setting);
}

void OrvaneSetting::Show() {
  if (setting) {
    setting->SetActive(true);
  }
}

void OrvaneSetting::Close() {
  if (setting) {
    setting->SetActive(false);
  }
}

void ClosedAfterLaunch::Fields(FieldVisitor& v) {
  v("panel", panel);
}

void ClosedAfterLaunch::Start() {
  if (panel) {
    panel->SetActive(false);
  }
}

void OrvaneButton::OnDown() {
  FadeTo(0.6F);
}

void OrvaneButton::OnUp() {
  FadeTo(1.0F);
}

void OrvaneButton::FadeTo(float alpha) {
  if (!gameObject().image) {
    return;
  }
  // A release during the dimming takes over at once instead of running against it.
  world().tweens().Kill(fade_);
  // The tween's target is a whole colour, so an image tinted other than white ends up white. The
  // handle is kept for the next press or release to stop this fade.
  fade_ = world().StartTween(
      {.target = &gameObject(), .property = TweenProperty::Color, .to = {1, 1, 1, alpha}, .duration = 0.2});
}

void OrvaneSwitchButton::BaseFields(FieldVisitor& v) {
  OrvaneButton::BaseFields(v);
  v("onIcon", onIcon);
  v("offIcon", offIcon);
  v("enable", enable);
}

// Replaces the value of the enable field, so the store decides how the switch starts.
void OrvaneSwitchButton::Awake() {
  enable = StoredSetting();
}

bool OrvaneSwitchButton::StoredSetting() const {
  const KeyValueStore& store = world().store();
  return !store.HasKey(Key()) || store.GetInt(Key()) == 1;
}

void OrvaneSwitchButton::OnClick() {
  enable = !enable;
  UpdateBtn();
  world().store().SetInt(Key(), enable ? 1 : 0);
}

// Apply runs even when the object has no image, so the setting takes effect without an icon to
// swap.
void OrvaneSwitchButton::UpdateBtn() {
  if (auto& image = gameObject().image) {
    image->picture = (enable ? onIcon : offIcon).file;
  }
  Apply(enable ? 1.0F : 0.0F);
}

void OrvaneMusicSwitchButton::Apply(float volume) {
  const AudioManager* audio = AudioManager::Instance(world());
  // With no AudioManager the volume goes to the default Music and Mix channels, so the switch
  // still has an effect.
  world().audio().SetVolume(audio != nullptr ? audio->musicSource : AudioChannel::Music, volume);
  world().audio().SetVolume(audio != nullptr ? audio->mixMusicSource : AudioChannel::Mix, volume);
}

void OrvaneSoundSwitchButton::Apply(float volume) {
  const AudioManager* audio = AudioManager::Instance(world());
  world().audio().SetVolume(audio != nullptr ? audio->sfxSource : AudioChannel::Sfx, volume);
}

void OrvaneUrlButton::Fields(FieldVisitor& v) {
  v("url", url);
}

void OrvaneUrlButton::OnClick() {
  world().browser().OpenUrl(url);
}

}  // namespace er
