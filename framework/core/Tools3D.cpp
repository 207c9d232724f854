/*
 * Turns directions into rotations and searches or relayers scene objects. The Transform search
 * goes through the GameObject one, so both match names alike; null objects are tolerated.
 */
#include "framework/core/Tools3D.h"

#include <algorithm>
#include <cmath>

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

Quaternion Tools3D::createQuaternionFromTo(const Vector3& from, const Vector3& to, float& angle) {
  angle = Vector3::angle(from, to);
  Vector3 axis = Vector3::cross(from, to);
  // Parallel directions leave no usable axis, so the angle then tells equal from opposite.
  if (axis.sqrMagnitude() < 1e-12f) {
    if (angle < 90) return Quaternion::identity();
    // Opposite: any axis at right angles to `from` does.
    axis = Vector3::cross(from, Vector3::right());
    // A `from` along the right axis makes that cross product vanish too; it cannot also be
    // parallel to up.
    if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::cross(from, Vector3::up());
  }
  return Quaternion::angleAxis(angle, axis);
}

float Tools3D::worldDirToRotation(Vector2 dir) {
  const float len = dir.magnitude();
  if (len <= 0) return 0;
  // Rounding could push the ratio just past 1, where acos gives NaN.
  const float a = std::acos(std::clamp(dir.y / len, -1.0f, 1.0f));
  const float deg = a * platform::kRad2Deg;
  // acos cannot tell left from right, so x picks the sign: (3, 4) gives about -36.9, (-3, 4) about
  // 36.9.
  return dir.x >= 0 ? -deg : deg;
}

platform::GameObject* Tools3D::findChild(platform::GameObject* root, std::string_view childName) {
  if (!root || !root->alive()) return nullptr;
  if (root->name() == childName) return root;
  return root->findChild(childName);
}

platform::Transform* Tools3D::findChild(platform::Transform* root, std::string_view childName) {
  platform::GameObject* go = findChild(root ? root->gameObject() : nullptr, childName);
  return go ? go->transform() : nullptr;
}

void Tools3D::setAllLayer(platform::GameObject* go, int layer) {
  if (!go) return;
  go->setLayer(layer);
  for (auto& child : go->children()) setAllLayer(child.get(), layer);
}
