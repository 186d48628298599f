#pragma once

#include "engine/scene/behaviour.hpp"

namespace er {

// The intro screen: plays the intro on a first launch, then gives way to the
// start screen, or to the ending once the game has been finished.
class OrvaneStartVideo final : public Behaviour {
  ER_BEHAVIOUR(OrvaneStartVideo)

 public:
  ObjRef videoplayer;
  ObjRef start;
  ObjRef end;
  ObjRef container;
  bool autoplay = false;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  [[nodiscard]] bool ShouldVidePlay() const;
  void InitSetting();

 private:
  // What the intro gives way to: the ending once the game has been finished, else the start screen.
  [[nodiscard]] GameObject* Next() const;
  void StartGame();
};

// The start screen: its music, and the enter button that leads into the room.
class GameStart final : public Behaviour {
  ER_BEHAVIOUR(GameStart)

 public:
  ObjRef container;
  ObjRef control;
  ObjRef black;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void StartGame();

 private:
  Routine Enter();
  RoutineHandle entering_;
};

}  // namespace er
