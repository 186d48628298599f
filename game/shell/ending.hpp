#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.hpp"

namespace er {

// The ending screen: the ending music once, five frames one after another,
// and the way back to a fresh game.
class OrvaneEnd final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEnd)

 public:
  ObjRef frame1;

  void Fields(FieldVisitor& v) override;
  void Start() override { Excute(); }
  void Excute();
  // Wipes the progress, keeping the settings and the intro flag, and starts afresh.
  void PlayAgain();

 private:
  void ResetGame();
};

// Frames 1 and 2 stay 1.5 s each, then hand over to the next frame.
class OrvaneEndFrame1 final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEndFrame1)

 public:
  ObjRef frame2;

  void Fields(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine Next();
};

class OrvaneEndFrame2 final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEndFrame2)

 public:
  ObjRef frame3;

  void Fields(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine Next();
};

// Frame 3 stays, then slides down and shrinks out of the way of frame 4.
class OrvaneEndFrame3 final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEndFrame3)

 public:
  ObjRef frame4;

  void Fields(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine Move();
};

// Frame 4 waits for a tap, accepted only after 3 s.
class OrvaneEndFrame4 final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEndFrame4)

 public:
  ObjRef frame5;
  bool enableClick = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnClick();

 private:
  Routine Next();
};

// Frame 5: the badge icons, and a message on whether all were collected.
class OrvaneEndFrame5 final : public Behaviour {
  ER_BEHAVIOUR(OrvaneEndFrame5)

 public:
  std::vector<ObjRef> badgeList;
  ObjRef text;
  std::string t1 = "Here are the badges that you have collected in the game.\nTry playing again to collect them all!";
  std::string t2 = "You've collected all the badges in the game\nyou're a true master of this adventure!";

  void Fields(FieldVisitor& v) override;
  void Start() override;

 private:
  Routine Notice();
};

}  // namespace er
