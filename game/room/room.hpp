#pragma once

#include <string>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/listeners.hpp"

namespace er {

// A view of the room: a wall, the ceiling or a close-up reached like a wall.
// It tells its listeners when it becomes the shown view and when it stops.
class Room final : public Behaviour {
  ER_BEHAVIOUR(Room)

 public:
  ObjRef upScene;
  ObjRef downScene;
  ObjRef leftScene;
  ObjRef rightScene;
  std::string music;
  Listeners<bool> triggerActive;

  void Fields(FieldVisitor& v) override;
  void Start() override;

  template <class R>
  void OnActive(R* receiver, void (R::*listener)(bool)) {
    triggerActive.Add(receiver, listener);
  }
  void ExcuteActive(bool v) { triggerActive.Notify(v); }

 private:
  void PlayOwnMusic(bool active);
};

// Shows one view at a time, keeps the four arrows pointing at its
// neighbours, and changes views through the white overlay.
class DirControl final : public Behaviour {
  ER_BEHAVIOUR(DirControl)

 public:
  ObjRef container;
  ObjRef arrowUp;
  ObjRef arrowDown;
  ObjRef arrowLeft;
  ObjRef arrowRight;
  ObjRef black;
  ObjRef upScene;
  ObjRef downScene;
  ObjRef leftScene;
  ObjRef rightScene;
  ObjRef downScale;
  ObjRef currentScene;
  ObjRef preScene;

  void Fields(FieldVisitor& v) override;

  void SetDirScene(GameObject* up, GameObject* right, GameObject* down, GameObject* left);
  void OnUp();
  void OnDown();
  void OnLeft();
  void OnRight();
  void ChangeScene(GameObject* scene);
  void InitRoom();
  void SetScaleScene(GameObject* down);

 private:
  void ActiveScene(GameObject* scene, bool active);
  void SetArrowsFrom(GameObject* view);
  void LeaveZoom();

  ObjRef shown_;  // the view the last finished change showed
};

}  // namespace er
