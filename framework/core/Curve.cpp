/*
 * Builds a control-point list from the child transforms and evaluates a Catmull-Rom spline over
 * it. UpdatePoints has to run before the queries, which read the stored points and never rebuild
 * them. The points are handles rather than copied positions, so moving a child moves the curve at
 * once, and a destroyed child shows up at query time. GetPosition and Interpolate share the same
 * segment and blending helpers.
 */
#include "framework/core/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"

using platform::Transform;
using platform::Vector3;

namespace {
// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend the path. Repeating the end children
// therefore lets the curve reach them.
Vector3 catmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
  return ((p1 * 2.0f) + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t) +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * (t * t * t)) *
         0.5f;
}

// The index of the segment and the parameter in it for pos over `len` control points.
void segmentOf(float pos, int len, int& i, float& t) {
  // Needs len >= 4, which both callers check, or the clamp range below would be inverted. With 5
  // points there are 2 segments: pos 0.75 gives u = 1.5, so i = 1 and t = 0.5. Pos 1 gives u = 2,
  // held at i = 1 with t = 1, the end of the last segment.
  float u = pos * static_cast<float>(len - 3);
  // Below 0 only Interpolate (unclamped) gets here: extrapolate from the first segment.
  i = std::clamp(static_cast<int>(std::floor(u)), 0, len - 4);
  t = u - static_cast<float>(i);
}

Vector3 slerpDirections(const Vector3& a, const Vector3& b, float t) {
  // Rounding can push the dot product of unit vectors just past 1, where acos yields NaN.
  float d = std::clamp(Vector3::dot(a, b), -1.0f, 1.0f);
  float theta = std::acos(d);
  // Nearly parallel directions would divide by a sine close to 0.
  if (std::fabs(std::sin(theta)) < 1e-6f) return Vector3::lerp(a, b, t);
  float s = std::sin(theta);
  return a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s);
}
}  // namespace

bool Curve::UpdatePoints() {
  platform::GameObject* go = gameObject();
  if (!go) return false;
  int n = go->childCount();
  // The two extra entries are the repeated ends. Reordering or swapping children keeps the count,
  // so it goes unnoticed until refreshPoints is set.
  if (pointsLength == n + 2 && !refreshPoints) return false;
  refreshPoints = false;
  if (n == 0) platform::GameObject::create("Point0", go);
  std::vector<Transform*> list;
  list.push_back(go->child(0)->transform());
  for (int k = 0; k < n; ++k) list.push_back(go->child(k)->transform());
  list.push_back(list.back());
  for (size_t k = 1; k + 1 < list.size(); ++k) {
    Transform* t = list[k];
    std::string wanted = "Point" + std::to_string(k);
    if (t != transform() && t->gameObject()->name() != wanted) t->gameObject()->setName(wanted);
  }
  points.clear();
  for (auto* t : list) points.push_back(platform::Ptr<Transform>::from(t));
  pointsLength = static_cast<int>(points.size());
  return true;
}

Vector3 Curve::GetPointPosition(int index, bool worldSpace) const {
  if (index < 0 || index >= static_cast<int>(points.size())) throw std::out_of_range("control point index");
  Transform* t = points[index].get();
  if (!t) throw std::runtime_error("control point " + std::to_string(index) + " no longer exists");
  return worldSpace ? t->position() : t->localPosition();
}

Vector3 Curve::GetPosition(float pos, bool worldSpace) {
  try {
    pos = std::clamp(pos, 0.0f, 1.0f);
    int len = static_cast<int>(points.size());
    // Fewer than two children make no segment, so the first point answers; with no points at all
    // the lookup throws and the catch returns zero.
    if (len < 4) return GetPointPosition(0, worldSpace);
    int i;
    float t;
    segmentOf(pos, len, i, t);
    return catmullRom(GetPointPosition(i, worldSpace), GetPointPosition(i + 1, worldSpace),
                      GetPointPosition(i + 2, worldSpace), GetPointPosition(i + 3, worldSpace), t);
  } catch (const std::exception& e) {
    platform::log::error(e.what());
    return Vector3::zero();
  }
}

float Curve::GetLength(bool worldSpace) const {
  int len = static_cast<int>(points.size());
  if (len < 4) return 0;
  float sum = 0;
  // Skips the repeated ends: 3 children give 5 points, and k = 1 and 2 measure the two gaps
  // between children.
  for (int k = 1; k <= len - 3; ++k) {
    if (!points[k] || !points[k + 1]) return 0;
    sum += Vector3::distance(GetPointPosition(k, worldSpace), GetPointPosition(k + 1, worldSpace));
  }
  return sum;
}

Vector3 Curve::GetForwardNormal(float p, float sampleDist, bool worldSpace) {
  float length = GetLength(worldSpace);
  // Turns a distance into a curve parameter: sampleDist 1 on a length of 20 steps by 0.05.
  float step = length > 0 ? sampleDist / length : 0;
  Vector3 a = GetPosition(p);
  Vector3 b = GetPosition(p + step);
  Vector3 c = GetPosition(p - step);
  Vector3 forward = (b - a).normalized();
  Vector3 back = (c - a).normalized();
  // back points against the direction of travel, so it is negated before taking the direction
  // halfway between the two. The result is a tangent along the curve.
  return slerpDirections(forward, -back, 0.5f).normalized();
}

// The caller supplies the outer control points itself. A pos above 1 extends the last segment: 4
// points and pos 1.5 give i = 0, t = 1.5.
Vector3 Curve::Interpolate(const std::vector<Vector3>& p, float pos) {
  int len = static_cast<int>(p.size());
  if (len < 4) return Vector3::zero();
  int i;
  float t;
  segmentOf(pos, len, i, t);
  return catmullRom(p[i], p[i + 1], p[i + 2], p[i + 3], t);
}
