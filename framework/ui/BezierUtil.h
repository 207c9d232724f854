// Quadratic and cubic Bezier points and sampled paths (flying icons).
#pragma once

#include <vector>

#include "platform/core/Math.h"

class BezierUtil {
 public:
  static platform::Vector3 Bezier2(const platform::Vector3& start, const platform::Vector3& control,
                                   const platform::Vector3& end, float t);
  static platform::Vector3 Bezier3(const platform::Vector3& start, const platform::Vector3& control1,
                                   const platform::Vector3& control2, const platform::Vector3& end, float t);
  // pointCount points at t = i / pointCount for i = 1 .. pointCount: the start is not in it, the
  // end is the last point.
  static std::vector<platform::Vector3> GetBezier2Path(int pointCount, const platform::Vector3& start,
                                                       const platform::Vector3& control, const platform::Vector3& end);
};
