/*
 * Walks a role in a straight line by writing its body's velocity on each update. setDest fixes the
 * direction once, and with bFixed onUpdate aims again from the current position, so a pushed role
 * still heads for dest. reset must run first, because it supplies the role and the body.
 */
#include "battle/actors/MoveLine.h"

#include "battle/entity/EntityRole.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
constexpr float kRepelDecay = 0.5f;
}

void MoveLine::reset(EntityRole* r) {
  MoveBase::reset(r);
  rb = r ? r->rigidBody : platform::Ptr<platform::physics::Rigidbody2D>();
}

void MoveLine::setDest(platform::Vector3 to, bool fixed) {
  const platform::Vector2 from = role ? role->position() : platform::Vector2::zero();
  direction = (to.xy() - from).normalized();
  dest = to;
  bFixed = fixed;
}

void MoveLine::onUpdate(float) {
  if (!role) return;
  auto* body = rb.get();
  const float scale = moveScale.value();
  if (scale == 0) {
    // A stopped role can still be pushed, since the scale affects only its own walking.
    if (body) body->setVelocity(repelDirection);
  } else {
    if (bFixed) {
      direction = dest.xy() - role->position();
      // Compared with the speed itself, not with one step: a fast monster stops early.
      if (direction.magnitude() <= role->moveSpeed.value()) {
        direction = platform::Vector2::zero();
        if (body) body->setVelocity(platform::Vector2::zero());
        isMoving = false;
        return;
      }
      direction = direction.normalized();
    }
    if (body) body->setVelocity(direction * (role->moveSpeed.value() * scale) + repelDirection);
  }
  isMoving = true;
  // Decays per update, whatever the time step: a push of 8 becomes 4, then 2.
  repelDirection = platform::Vector2::lerp(repelDirection, platform::Vector2::zero(), kRepelDecay);
}
