// Boxes of drawn things in world space (internal to the render module).
#pragma once

#include <algorithm>

#include "platform/scene/Transform.h"

namespace platform::render {

// The box around four corners on the x-y plane.
inline Rect cornersBox(const Vector3 (&corners)[4]) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The world box around the local rectangle lo..hi placed by `t` (rotation and scale included).
inline Rect worldBox(const Transform& t, Vector2 lo, Vector2 hi) {
  const Vector3 corners[4] = {t.transformPoint({lo.x, lo.y, 0}), t.transformPoint({hi.x, lo.y, 0}),
                              t.transformPoint({lo.x, hi.y, 0}), t.transformPoint({hi.x, hi.y, 0})};
  return cornersBox(corners);
}

// The box around the points `at` gives for each item, grown by margin on every side (zero size
// for none).
template <class It, class At>
Rect pointsBox(It first, It last, float margin, At at) {
  if (first == last) return {};
  Vector3 p = at(*first);
  float x0 = p.x, x1 = x0, y0 = p.y, y1 = y0;
  for (It it = first; it != last; ++it) {
    p = at(*it);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

}  // namespace platform::render
