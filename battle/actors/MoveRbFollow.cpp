/*
 * Homes a role in on a target with a limited turn per update and writes the result to its body.
 * onUpdate picks one of three cases: dead, walking or stopped, and all of them normally end in the
 * knock-back decay.
 */
#include "battle/actors/MoveRbFollow.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "framework/core/QFMath.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

void MoveRbFollow::reset(EntityRole* r) {
  MoveBase::reset(r);
  rb = r ? r->rigidBody : platform::Ptr<platform::physics::Rigidbody2D>();
}

void MoveRbFollow::onUpdate(float dt) {
  if (!role) return;
  isMoving = true;
  auto* body = rb.get();
  const float scale = moveScale.value();
  if (role->isDead) {
    // Combined with the decay at the end, a dead role keeps 0.9 x 0.92, about 83 %, of its push
    // per update.
    repelDirection *= kDeadRepelFactor;
    if (auto* t = role->transform()) t->setPosition(t->position() + platform::Vector3(repelDirection * dt));
  } else if (scale != 0) {
    auto* to = target.get();
    if (!to) {
      GameManager* gm = GameManager::Inst;
      if (gm && gm->hero) target = platform::Ptr<platform::Transform>::from(gm->hero->transform());
      // The new target is used from the next update on; this one leaves velocity and knock-back as
      // they are.
      return;
    }
    const platform::Vector2 t = (to->position().xy() - role->position()).normalized();
    direction = QFMath::rotateTowards(direction, t, rotSpeed, 1);
    if (body) body->setVelocity(direction * (role->moveSpeed.value() * scale) + repelDirection);
  } else {
    // Forgets the heading, so after the stop the turn starts again from a zero direction.
    direction = platform::Vector2::zero();
    if (body) body->setVelocity(repelDirection);
  }
  repelDirection = platform::Vector2::lerp(repelDirection, platform::Vector2::zero(), kRepelDecay);
}
