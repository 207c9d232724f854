/*
 * Evaluates Bezier curves as weighted sums of their control points, with weights that add up to 1,
 * and samples the quadratic one into a path.
 */
#include "framework/ui/BezierUtil.h"

using platform::Vector3;

Vector3 BezierUtil::Bezier2(const Vector3& s, const Vector3& c, const Vector3& e, float t) {
  float u = 1 - t;
  return s * (u * u) + c * (2 * t * u) + e * (t * t);
}

Vector3 BezierUtil::Bezier3(const Vector3& s, const Vector3& c1, const Vector3& c2, const Vector3& e, float t) {
  float u = 1 - t;
  return s * (u * u * u) + c1 * (3 * t * u * u) + c2 * (3 * t * t * u) + e * (t * t * t);
}

std::vector<Vector3> BezierUtil::GetBezier2Path(int pointCount, const Vector3& s, const Vector3& c, const Vector3& e) {
  std::vector<Vector3> path;
  if (pointCount <= 0) return path;
  path.reserve(pointCount);
  // With pointCount 4, t is 0.25, 0.5, 0.75 and 1; without the cast the integer division would
  // give 0 before the end.
  for (int i = 1; i <= pointCount; ++i) path.push_back(Bezier2(s, c, e, static_cast<float>(i) / pointCount));
  return path;
}
