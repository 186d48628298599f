#pragma once

// Planning a frame before anything is rasterised: what lies under a layer
// that hides the whole canvas is neither rasterised nor drawn. No SDL here,
// so the unit tests can check it.

#include <cstddef>
#include <vector>

#include "front/mapping.hpp"

namespace er::front {

// Whether an object drawn at `rect`, shown within `clip`, reaches every
// pixel of the canvas (half a pixel of slack for rounding).
inline bool SpansCanvas(const PixelRect& rect, const PixelRect& clip, const PixelRect& canvas) {
  constexpr float kSlack = 0.5F;
  auto covers = [](const PixelRect& r, const PixelRect& c) {
    return r.x <= c.x + kSlack && r.y <= c.y + kSlack && r.x + r.w >= c.x + c.w - kSlack &&
           r.y + r.h >= c.y + c.h - kSlack;
  };
  return covers(rect, canvas) && covers(clip, canvas);
}

// The first of `items` (in drawing order, each with a `rect` and a `clip`)
// that needs drawing: the topmost one that spans the canvas and `hides` all
// under it. `hides` is asked only of items spanning the canvas, topmost
// first, and of none once one hides the rest.
template <class Item, class Hides>
std::size_t FirstShown(const std::vector<Item>& items, const PixelRect& canvas, Hides hides) {
  for (std::size_t i = items.size(); i-- > 0;) {
    if (SpansCanvas(items[i].rect, items[i].clip, canvas) && hides(items[i])) {
      return i;
    }
  }
  return 0;
}

}  // namespace er::front
