#include "battle/actors/MoveRbFollow.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace {
// The engine's rotate-towards in the plane: `current` turned towards `target` by at most maxRadians,
// its length moved towards the target's by at most maxLength; a zero vector moves straight.
platform::Vector2 rotateTowards(platform::Vector2 current, platform::Vector2 target, float maxRadians, float maxLength) {
  const float cm = current.magnitude();
  const float tm = target.magnitude();
  if (cm < 1e-6f || tm < 1e-6f) {
    const platform::Vector2 d = target - current;
    const float len = d.magnitude();
    return len <= maxLength || len == 0 ? target : current + d / len * maxLength;
  }
  const platform::Vector2 c = current / cm;
  const platform::Vector2 t = target / tm;
  const float angle = std::atan2(c.x * t.y - c.y * t.x, platform::Vector2::dot(c, t));
  const float step = std::clamp(angle, -maxRadians, maxRadians);
  const float cs = std::cos(step), sn = std::sin(step);
  const platform::Vector2 turned{c.x * cs - c.y * sn, c.x * sn + c.y * cs};
  const float length = cm + std::clamp(tm - cm, -maxLength, maxLength);
  return turned * length;
}
}  // namespace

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
    repelDirection *= kDeadRepelFactor;
    if (auto* t = role->transform()) t->setPosition(t->position() + platform::Vector3(repelDirection * dt));
  } else if (scale != 0) {
    auto* to = target.get();
    if (!to) {
      GameManager* gm = GameManager::Inst;
      if (gm && gm->hero) target = platform::Ptr<platform::Transform>::from(gm->hero->transform());
      return;
    }
    const platform::Vector2 t = (to->position().xy() - role->position()).normalized();
    direction = rotateTowards(direction, t, rotSpeed, 1);
    if (body) body->setVelocity(direction * (role->moveSpeed.value() * scale) + repelDirection);
  } else {
    direction = platform::Vector2::zero();
    if (body) body->setVelocity(repelDirection);
  }
  repelDirection = platform::Vector2::lerp(repelDirection, platform::Vector2::zero(), kRepelDecay);
}
