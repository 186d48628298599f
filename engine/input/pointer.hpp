#pragma once

#include "engine/scene/math.hpp"
#include "engine/scene/object.hpp"

namespace er {

class World;

// The topmost active object under `at` whose image receives clicks (later in
// tree order is on top), or null.
GameObject* HitTest(const World& world, Vec2 at);
// The object that answers presses landing on `hit`: itself or its nearest
// ancestor with buttons or a behaviour that handles the pointer.
GameObject* PressHandler(GameObject* hit);
// Moves a scroll view's content by a drag, kept within its extent.
void ScrollContent(GameObject& scrollView, Vec2 delta);

// Turns presses, moves and releases into pointer events on scene objects:
// the release goes to the pressed object wherever the pointer is, before the
// click, and a click needs press and release over the same object.
class PointerDispatch {
 public:
  explicit PointerDispatch(World& world) : world_(world) {}
  void Down(Vec2 at);
  void Move(Vec2 at);
  void Up(Vec2 at);

 private:
  void Send(GameObject& target, PointerEventKind kind);
  World& world_;
};

}  // namespace er
