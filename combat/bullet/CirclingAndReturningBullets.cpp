/*
 * Moves bullets that circle a role or fly out and back. Scriptures place an angle on a circle and
 * fade by scale through three states read from the remaining life; both kinds share one template
 * step, as each has its own state enum. Crosses get their velocity and an opposite pull from
 * resetDirection, which must run before the first flight step, and they end in that step once
 * their hits are spent, unless they fly through.
 */
#include "combat/bullet/CirclingAndReturningBullets.h"

#include <algorithm>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityRole.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "framework/core/QFMath.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

// The battle's hero, or the bullet's attacker where there is none (a bullet fired outside a
// battle); null when neither.
const EntityRole* heroOf(const EntityBullet& b) {
  if (const Hero* h = GameManager::battleHero()) return h;
  return b.attacker();
}

float rangeOf(const EntityBullet& b) {
  const EntityRole* h = heroOf(b);
  return h ? h->rangeValue : 1;
}

// One step of a scripture: the angle falls by the speed, the view sits on the circle, and the
// scale `full` x t follows the fades.
template <class B>
void stepScripture(B& b, float dt, platform::Vector2 full) {
  using State = typename B::ShengJingState;
  b.deg -= b.getMoveSpeed() * dt;
  platform::Transform* t = b.transform();
  if (!t) return;
  const platform::Vector2 at = QFMath::rotateDeg(platform::Vector2::up(), b.deg) * b.atkRadius;
  t->setLocalPosition({at.x, at.y, 0});
  auto scaleBy = [&](float k) {
    k = std::clamp(k, 0.0f, 1.0f);
    t->setLocalScale({full.x * k, full.y * k, 0});
  };
  switch (b.state) {
    case State::FadeIn: {
      // The time since birth is the life used up: with a life of 3, 2.9 left and animTime 0.2,
      // elapsed is 0.1 and the scale is half.
      const float elapsed = b.bulletData.lifeTime - b.curLeftLifeTime;
      scaleBy(elapsed / b.animTime);
      if (elapsed >= b.animTime) b.state = State::Normal;
      break;
    }
    case State::Normal:
      if (b.curLeftLifeTime <= b.animTime) b.state = State::FadeOut;
      break;
    case State::FadeOut:
      scaleBy(b.curLeftLifeTime / b.animTime);
      break;
  }
}

platform::Vector3 flat(platform::Vector2 v) { return {v.x, v.y, 0}; }

// A dead bullet's hits are the base's: one without hits left ends unless it flies through.
bool endedByHits(EntityBullet& b) {
  if (b.curLifeCount > 0 || b.bulletData.bThrough) return false;
  b.dead();
  return true;
}

void stepPosition(EntityBullet& b, const platform::Vector3& v, float dt) {
  b.setPosition(b.position() + platform::Vector2{v.x, v.y} * dt);
}

}  // namespace

// ---- BulletShengJing ----

void BulletShengJing::onInit() {
  EntityBullet::onInit();
  state = ShengJingState::FadeIn;
  // The range is read once, here: a param1 of 1.2 and a range of 1.5 give a radius of 1.8. Without
  // hero or attacker the range counts as 1.
  atkRadius = bulletTemplateData.param1 * rangeOf(*this);
}

void BulletShengJing::updateMove(float dt) {
  if (isDead) return;
  stepScripture(*this, dt, {1, 1});
}

// ---- BulletShengJingRot ----

void BulletShengJingRot::onInit() {
  EntityBullet::onInit();
  state = ShengJingState::FadeIn;
  atkRadius = bulletTemplateData.param1 * rangeOf(*this);
  originScale = {bornScale(), bornScale()};
}

void BulletShengJingRot::updateMove(float dt) {
  if (isDead) return;
  stepScripture(*this, dt, originScale);
  // At the top of the circle, deg 0, the picture is turned by -90, so its upper side points along
  // the clockwise path.
  if (auto* t = transform()) t->setLocalEulerAngles({0, 0, deg - 90});
}

// ---- BulletShiZiJia ----

void BulletShiZiJia::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  moveSpeed = flat(dir) * getMoveSpeed();
  // At speed 6 the cross stops after 0.5 s, about 1.5 units out, and is back where it started
  // after 1 s.
  gravity = flat(dir) * -kPull;
}

void BulletShiZiJia::updateFlyMove(float dt) {
  if (endedByHits(*this)) return;
  moveSpeed = moveSpeed + gravity * dt;
  stepPosition(*this, moveSpeed, dt);
}

// ---- BulletShiZiJiaSuper ----

void BulletShiZiJiaSuper::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* c = view ? view->getComponentInChildren<BulletAnim_ChanYing>(true) : nullptr;
  chanYing = platform::Ptr<BulletAnim_ChanYing>::from(c);
}

void BulletShiZiJiaSuper::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  moveSpeed = flat(dir) * getMoveSpeed();
  gravity = flat(dir) * -kPull;
  // The way back is capped at the launch speed. Left at 0, this value would make updateFlyMove
  // hold the cross still.
  maxSpeed = moveSpeed.magnitude();
  startRot = false;
  if (auto* c = chanYing.get()) c->rotateSpeed = 0;
}

void BulletShiZiJiaSuper::updateFlyMove(float dt) {
  if (endedByHits(*this)) return;
  moveSpeed = moveSpeed + gravity * dt;
  const float speed = moveSpeed.magnitude();
  if (speed > maxSpeed) moveSpeed = speed > 0 ? moveSpeed * (maxSpeed / speed) : moveSpeed;
  stepPosition(*this, moveSpeed, dt);
  if (speed < kTurnSpeed) startRot = true;
  // The flag stays set until the next resetDirection, so the spin keeps growing while the cross
  // speeds up again; at 3 per second it reaches 1.5 in half a second.
  if (startRot)
    if (auto* c = chanYing.get()) c->rotateSpeed = std::clamp(c->rotateSpeed + kSpinGain * dt, 0.0f, kMaxSpin);
}
