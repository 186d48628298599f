/*
 * Small value types for points, scales, colours and rectangles, with the arithmetic and
 * containment tests used to place objects and to find what lies under a point.
 */
#pragma once

#include <cmath>

namespace er {

// The reference canvas (a landscape phone), centred on the scene's origin: all a finger reaches.
constexpr float kCanvasWidth = 2340.0F;
constexpr float kCanvasHeight = 1080.0F;

struct Vec2 {
  float x = 0.0F;
  float y = 0.0F;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0.0F;
  float y = 0.0F;
  float z = 0.0F;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
};

struct Color {
  float r = 1.0F;
  float g = 1.0F;
  float b = 1.0F;
  float a = 1.0F;
  friend bool operator==(const Color&, const Color&) = default;
};

// The origin is the middle, so x runs from -1170 to 1170 and y from -540 to 540, with the edges
// themselves included.
inline bool OnCanvas(Vec2 at) {
  return std::abs(at.x) <= kCanvasWidth / 2.0F && std::abs(at.y) <= kCanvasHeight / 2.0F;
}

// An on-screen rectangle in scene units, y up.
struct Rect {
  float left = 0.0F;
  float bottom = 0.0F;
  float right = 0.0F;
  float top = 0.0F;
  // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
  [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
  [[nodiscard]] Vec2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
};

// t isn't clamped: from 10 to 20, 0.5 gives 15 and 1.5 gives 25.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace er
