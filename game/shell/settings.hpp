#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/fields.hpp"

namespace er {

// Opens and closes the settings panel.
class OrvaneSetting final : public Behaviour {
  ER_BEHAVIOUR(OrvaneSetting)

 public:
  ObjRef setting;

  void Fields(FieldVisitor& v) override;
  void Show();
  void Close();
};

// The panel starts open in the scene so that its switches are created and run
// their first frame at launch (the stored settings reach the channels only
// through them); this later sibling closes it once they have.
class ClosedAfterLaunch final : public Behaviour {
  ER_BEHAVIOUR(ClosedAfterLaunch)

 public:
  ObjRef panel;

  void Fields(FieldVisitor& v) override;
  void Start() override;
};

// Press feedback: a button dims while the finger is on it.
class OrvaneButton : public Behaviour {
  ER_BEHAVIOUR(OrvaneButton)

 public:
  void OnDown();
  void OnUp();

 private:
  void FadeTo(float alpha);
  std::uint64_t fade_ = 0;
};

// The two switches share their story; only the store key and the channels differ.
class OrvaneSwitchButton : public OrvaneButton {
 public:
  Picture onIcon;
  Picture offIcon;
  bool enable = true;

  void BaseFields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override { UpdateBtn(); }
  void OnClick();
  void UpdateBtn();

 protected:
  [[nodiscard]] virtual const char* Key() const = 0;
  virtual void Apply(float volume) = 0;
  // Missing means on; anything but 1 means off.
  [[nodiscard]] bool StoredSetting() const;
};

class OrvaneMusicSwitchButton final : public OrvaneSwitchButton {
  ER_BEHAVIOUR(OrvaneMusicSwitchButton)

 public:
  [[nodiscard]] bool GetMusciSetting() const { return StoredSetting(); }

 protected:
  [[nodiscard]] const char* Key() const override { return "music"; }
  void Apply(float volume) override;  // music and the ambient layer together
};

class OrvaneSoundSwitchButton final : public OrvaneSwitchButton {
  ER_BEHAVIOUR(OrvaneSoundSwitchButton)

 public:
  [[nodiscard]] bool GetSoundSetting() const { return StoredSetting(); }

 protected:
  [[nodiscard]] const char* Key() const override { return "sound"; }
  void Apply(float volume) override;
};

// Opens a page about the game in the system's browser.
class OrvaneUrlButton final : public OrvaneButton {
  ER_BEHAVIOUR(OrvaneUrlButton)

 public:
  std::string url;

  void Fields(FieldVisitor& v) override;
  void OnClick();
};

}  // namespace er
