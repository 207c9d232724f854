// What contacts and queries report: the collision record handed to onCollisionEnter2D/Exit2D and
// the result of a ray cast.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace platform::physics {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vector2 point;
  // Points from the other collider towards this side's collider (the way this side is pushed).
  Vector2 normal;
};

// Seen from the side that receives it. The pointers stay valid during the call; the other side
// may read as destroyed (alive() false) on an exit caused by its destruction.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other collider
  Collider2D* otherCollider = nullptr;   // this side's collider
  Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a static collider
  Rigidbody2D* otherRigidbody = nullptr;  // this side's body
  // The other body's velocity minus this side's, when the contact began.
  Vector2 relativeVelocity;
  // Where the shapes touched when the contact began; none on an exit.
  int contactCount = 0;
  ContactPoint2D contacts[2];

  // The other collider's object; null when it is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
  ContactPoint2D getContact(int index) const { return index >= 0 && index < contactCount ? contacts[index] : ContactPoint2D{}; }
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // null: nothing was hit
  Vector2 point;
  Vector2 normal;
  float distance = 0;  // 0 for a ray that starts inside the collider
  float fraction = 0;  // distance / the ray's length
  Rigidbody2D* rigidbody = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace platform::physics
