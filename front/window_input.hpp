#pragma once

// Mouse and finger events in scene units, for every front end that opens an SDL window.

#include <SDL.h>

#include "front/mapping.hpp"

namespace er::front {

// Where the canvas lies in the window, in the units of mouse and finger events.
inline Letterbox InputBox(SDL_Window* window) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return FitCanvas(static_cast<float>(w), static_cast<float>(h));
}

inline Vec2 MouseInScene(SDL_Window* window, int x, int y) {
  return ToScene(InputBox(window), static_cast<float>(x), static_cast<float>(y));
}

// SDL gives a finger's place as fractions of the window.
inline Vec2 FingerInScene(SDL_Window* window, const SDL_TouchFingerEvent& f) {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return ToScene(InputBox(window), f.x * static_cast<float>(w), f.y * static_cast<float>(h));
}

}  // namespace er::front
