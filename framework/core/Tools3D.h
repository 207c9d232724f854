// Small operations on directions and scene objects shared by battle and UI code.
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

class Tools3D {
 public:
  // Rotation turning `from` towards `to` about their normalised cross product; `angle` gets the
  // angle between them in degrees (0 to 180). Opposite directions turn about an axis at right
  // angles to `from`; equal ones give the identity.
  static platform::Quaternion createQuaternionFromTo(const platform::Vector3& from, const platform::Vector3& to,
                                                     float& angle);
  // Degrees about the screen axis (counterclockwise positive) that turn +y into `dir`:
  // up 0, left 90, right -90, down -180. A zero vector gives 0.
  static float worldDirToRotation(platform::Vector2 dir);
  // The first node named `childName`, depth first with each node before its children, `root`
  // itself included; null when none (or root is null).
  static platform::Transform* findChild(platform::Transform* root, std::string_view childName);
  static platform::GameObject* findChild(platform::GameObject* root, std::string_view childName);
  // The layer of `go` and of all its descendants.
  static void setAllLayer(platform::GameObject* go, int layer);
};
