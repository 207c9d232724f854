/*
 * Turns the joystick into the hero's body velocity, once per onUpdate. The water branch ramps
 * curSpeed and returns early, while the land branch uses the full speed directly. Both pass their
 * target velocity to moveBody, which damps the body toward it and keeps the damping state in vel
 * between updates.
 */
#include "battle/actors/MoveCtrl.h"

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/world/JoyStick.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace {
// A critically damped spring from `current` toward `target` (the engine's smooth damp).
platform::Vector3 smoothDamp(platform::Vector3 current, platform::Vector3 target, platform::Vector3& velocity,
                             float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const platform::Vector3 change = current - target;
  const platform::Vector3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * exp;
  platform::Vector3 output = target + (change + temp) * exp;
  // No overshoot past the target.
  if (platform::Vector3::dot(target - current, output - target) > 0) {
    output = target;
    // output equals target by now, so the stored velocity becomes zero and the next call starts
    // without leftover momentum.
    velocity = (output - target) / dt;
  }
  return output;
}
}  // namespace

MoveCtrl::MoveCtrl(Hero& hero) {
  role = &hero;
  if (auto* go = hero.gameObject.get())
    rb = platform::Ptr<platform::physics::Rigidbody2D>::from(go->getComponent<platform::physics::Rigidbody2D>());
}

float MoveCtrl::fullSpeed() const { return role ? role->moveSpeed.value() * moveScale.value() : 0; }

void MoveCtrl::moveBody(platform::Vector2 target, float dt) {
  auto* body = rb.get();
  if (!body) return;
  // smoothDamp can divide by dt, so a paused frame must not reach it.
  if (dt <= 0) return;
  const platform::Vector2 v = body->velocity();
  const platform::Vector3 next = smoothDamp({v.x, v.y, 0}, {target.x, target.y, 0}, vel, kSmoothTime, dt);
  body->setVelocity({next.x, next.y});
}

void MoveCtrl::onUpdate(float dt) {
  auto* hero = static_cast<Hero*>(role);
  if (!hero) return;
  const platform::Vector2 stick{JoyStick::worldDirection.x, JoyStick::worldDirection.y};
  if (hero->inWater && !hero->onHurt) {
    if (JoyStick::activeDir) {
      direction = stick;
      // With acc 1.5, a full speed of 3 and a rate of 0.8, the cap is 2.4, reached from rest after
      // 1.6 seconds. A slow that lowers the cap cuts curSpeed at once.
      curSpeed = std::min(curSpeed + acc * dt, fullSpeed() * Hero::waterSpeedRate);
    } else {
      curSpeed -= acc * dt;
      if (curSpeed < 0) {
        curSpeed = 0;
        direction = platform::Vector2::zero();
      }
    }
    isMoving = curSpeed != 0;
    moveBody(direction * curSpeed, dt);
    return;
  }
  // Follows the stick alone, so a hero held by a zero move scale still counts as moving.
  isMoving = JoyStick::activeDir;
  if (moveScale.value() != 0 && JoyStick::activeDir) {
    direction = stick;
    moveBody(direction * fullSpeed(), dt);
  } else {
    direction = platform::Vector2::zero();
    // The damping state is cleared with the body's speed, otherwise the next start would inherit
    // the old run's momentum.
    vel = platform::Vector3::zero();
    if (auto* body = rb.get()) body->setVelocity(platform::Vector2::zero());
  }
}
