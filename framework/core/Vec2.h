// An optional 2D vector: `enable` says whether `value` is set.
#pragma once

#include "platform/core/Math.h"

struct Vec2 {
  bool enable = false;
  platform::Vector2 value;

  float x() const { return value.x; }
  float y() const { return value.y; }
  void setX(float v) { value.x = v; }
  void setY(float v) { value.y = v; }
};
