// A scene component that turns its child objects, in child order, into a Catmull-Rom spline and
// answers positions, length and normals along it. The first and last child are repeated as end
// control points, so the curve runs from the first child (0) to the last (1).
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

class Curve : public platform::Component {
 public:
  bool refreshPoints = false;
  std::vector<platform::Ptr<platform::Transform>> points;
  int pointsLength = 0;

  void start() override { UpdatePoints(); }

  // Rebuilds the control points when the child count changed or a refresh was asked for; a curve
  // without children gets a child "Point0". True when it rebuilt.
  virtual bool UpdatePoints();
  // pos from 0 (first child) to 1 (last child), clamped; zero (logged) when a point is gone.
  platform::Vector3 GetPosition(float pos) { return GetPosition(pos, true); }
  virtual platform::Vector3 GetPosition(float pos, bool worldSpace);
  platform::Vector3 GetPointPosition(int index, bool worldSpace) const;
  // Length of the polyline through the children; 0 with a missing point.
  float GetLength(bool worldSpace) const;
  platform::Vector3 GetForwardNormal(float p, float sampleDist, bool worldSpace);
  // The same spline over plain points, pos not clamped; zero for fewer than 4 points.
  static platform::Vector3 Interpolate(const std::vector<platform::Vector3>& p, float pos);
};
