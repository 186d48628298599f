#pragma once

// Where the 2340 x 1080 canvas lies in a window, and the way between window
// pixels (y down, origin top left) and scene units (y up, origin at the
// canvas centre). No SDL here, so the unit tests can check it.

#include <algorithm>

#include "engine/scene/math.hpp"

namespace er::front {

// The canvas scaled to fit a window of some size, centred, with bars on the
// sides that do not match its shape.
struct Letterbox {
  float x = 0.0F;      // the canvas's left edge, in window pixels
  float y = 0.0F;      // its top edge
  float scale = 1.0F;  // window pixels per scene unit
  [[nodiscard]] float Width() const { return kCanvasWidth * scale; }
  [[nodiscard]] float Height() const { return kCanvasHeight * scale; }
};

// A rectangle in window pixels, y down.
struct PixelRect {
  float x = 0.0F;
  float y = 0.0F;
  float w = 0.0F;
  float h = 0.0F;
};

inline Letterbox FitCanvas(float width, float height) {
  Letterbox box;
  if (width <= 0.0F || height <= 0.0F) {
    return box;
  }
  box.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
  box.x = (width - box.Width()) / 2.0F;
  box.y = (height - box.Height()) / 2.0F;
  return box;
}

inline Vec2 ToScene(const Letterbox& box, float px, float py) {
  return {(px - box.x) / box.scale - kCanvasWidth / 2.0F, kCanvasHeight / 2.0F - (py - box.y) / box.scale};
}

inline Vec2 ToWindow(const Letterbox& box, Vec2 scene) {
  return {box.x + (scene.x + kCanvasWidth / 2.0F) * box.scale, box.y + (kCanvasHeight / 2.0F - scene.y) * box.scale};
}

inline PixelRect ToWindow(const Letterbox& box, const Rect& scene) {
  const Vec2 topLeft = ToWindow(box, Vec2{scene.left, scene.top});
  return {topLeft.x, topLeft.y, (scene.right - scene.left) * box.scale, (scene.top - scene.bottom) * box.scale};
}

inline bool Overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace er::front
