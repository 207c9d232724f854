// A polyline a graph draws over its shape: points in the graph's own coordinates, a width and
// round or flat ends. Whoever changes the points marks it for redraw; the drawing clears the mark.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform::ui {

struct LineMesh {
  std::vector<Vector2> points;
  float lineWidth = 1;
  bool roundEnds = false;
  // Set when the points changed since the last draw.
  bool needsRedraw = false;

  void setPoints(std::vector<Vector2> p) {
    points = std::move(p);
    needsRedraw = true;
  }
};

}  // namespace platform::ui
