#pragma once

// Planning a frame before anything is rasterised: what lies under a layer
// that hides the whole canvas is neither rasterised nor drawn. No SDL here,
// so the unit tests can check it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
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

// What one drawing of a frame put where: enough to tell whether the next
// frame draws the very same there. Two looks that are equal put the same
// pixels on screen.
struct DrawnLook {
  enum class Kind : std::uint8_t { Picture, Text, Video };
  Kind kind = Kind::Picture;
  std::string what;          // the picture, or the text
  std::uint64_t detail = 0;  // a text's size and wrap width; the video's frame
  std::array<std::uint8_t, 4> color{};
  int flip = 0;
  PixelRect rect;  // where it is drawn
  PixelRect clip;  // what of it shows
  bool operator==(const DrawnLook& o) const {
    auto same = [](const PixelRect& a, const PixelRect& b) {
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    return kind == o.kind && detail == o.detail && color == o.color && flip == o.flip && same(rect, o.rect) &&
           same(clip, o.clip) && what == o.what;
  }
};

// Whole pixels, from the rectangle's left and top to its right and bottom.
struct PixelBounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  [[nodiscard]] bool Empty() const { return right <= left || bottom <= top; }
  [[nodiscard]] bool Overlaps(const PixelBounds& o) const {
    return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  [[nodiscard]] PixelBounds Join(const PixelBounds& o) const {
    if (Empty()) {
      return o;
    }
    if (o.Empty()) {
      return *this;
    }
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  [[nodiscard]] PixelBounds Meet(const PixelBounds& o) const {
    const PixelBounds m{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                        std::min(bottom, o.bottom)};
    return m.Empty() ? PixelBounds{} : m;
  }
};

// Every pixel a look can touch: its rectangle within its clip, a pixel wider
// all round for rounding and filtering.
inline PixelBounds Touched(const DrawnLook& look) {
  const float left = std::max(look.rect.x, look.clip.x);
  const float top = std::max(look.rect.y, look.clip.y);
  const float right = std::min(look.rect.x + look.rect.w, look.clip.x + look.clip.w);
  const float bottom = std::min(look.rect.y + look.rect.h, look.clip.y + look.clip.h);
  if (right <= left || bottom <= top) {
    return {};
  }
  // The clip itself is never widened: nothing is drawn past it.
  const PixelBounds clip{static_cast<int>(std::floor(look.clip.x)), static_cast<int>(std::floor(look.clip.y)),
                         static_cast<int>(std::ceil(look.clip.x + look.clip.w)),
                         static_cast<int>(std::ceil(look.clip.y + look.clip.h))};
  const PixelBounds wide{static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::floor(top)) - 1,
                         static_cast<int>(std::ceil(right)) + 1, static_cast<int>(std::ceil(bottom)) + 1};
  return wide.Meet(clip);
}

// Where a frame drawing `now` differs from the one that drew `before`: the
// pixels every look touches that is not matched by an equal look in the same
// place of the other frame's order, old and new. Outside them each pixel is
// made by the same looks in the same order, so it stays as it was. Empty:
// nothing changed.
inline PixelBounds Damage(const std::vector<DrawnLook>& before, const std::vector<DrawnLook>& now) {
  const std::size_t shorter = std::min(before.size(), now.size());
  std::size_t head = 0;
  while (head < shorter && before[head] == now[head]) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < shorter - head && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  PixelBounds damage;
  for (std::size_t i = head; i < before.size() - tail; ++i) {
    damage = damage.Join(Touched(before[i]));
  }
  for (std::size_t i = head; i < now.size() - tail; ++i) {
    damage = damage.Join(Touched(now[i]));
  }
  return damage;
}

// A picture drawn scaled comes out a little differently where a clip cuts
// into it (SDL's scaled blits begin their sampling at the clip's edge), so
// an area to draw again that cuts into one (`scaled[i]` for `looks[i]`)
// grows until it holds each such picture whole or not at all.
inline PixelBounds HoldWhole(PixelBounds area, const std::vector<DrawnLook>& looks, const std::vector<bool>& scaled) {
  for (bool grew = !area.Empty(); grew;) {
    grew = false;
    for (std::size_t i = 0; i < looks.size(); ++i) {
      if (!scaled[i]) {
        continue;
      }
      const PixelBounds touched = Touched(looks[i]);
      if (touched.Overlaps(area)) {
        const PixelBounds joined = area.Join(touched);
        if (joined.left != area.left || joined.top != area.top || joined.right != area.right ||
            joined.bottom != area.bottom) {
          area = joined;
          grew = true;
        }
      }
    }
  }
  return area;
}

}  // namespace er::front
