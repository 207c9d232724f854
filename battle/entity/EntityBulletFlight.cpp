// How a bullet moves: straight along its direction, homing on a role, to a fixed point, by the
// four flight modes that follow the shooter's aim, and lasers that turn instead of moving.
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "battle/world/GameMap.h"
#include "framework/core/QFMath.h"
#include "framework/data/db.h"
#include "platform/scene/GameObject.h"

namespace {
// A fixed-point bullet has arrived within this squared distance.
constexpr float kArriveSqrDistance = 0.001f;
}  // namespace

// Read again at every step, so a change of the attacker's bulletSpeedValue also reaches bullets
// already in flight; without an attacker the factor is 1.
float EntityBullet::getMoveSpeed() const {
  EntityRole* a = attacker();
  return bulletData.moveSpeed * (a ? a->bulletSpeedValue : 1);
}

void EntityBullet::moveDirection(float dt) {
  const float speed = getMoveSpeed();
  // A bullet of no speed returns before the view is turned and keeps the rotation it has.
  if (speed == 0) return;
  setPosition(position() + direction * (speed * dt));
  if (!(bulletDb && bulletDb->bKeepDir))
    if (auto* t = transform(); t && direction.sqrMagnitude() > 0) t->setRight(direction);
}

void EntityBullet::resetDirection(platform::Vector2 dir) {
  direction = dir;
  if (!(bulletDb && bulletDb->bKeepDir))
    if (auto* t = transform(); t && dir.sqrMagnitude() > 0) t->setRight(dir);
}

void EntityBullet::setTarget(EntityRole* role) {
  if (!role) {
    targetRole_ = {};
    followsTarget_ = false;
    return;
  }
  // A bullet that does not track turns the role into a fixed point here, so it ends where the role
  // stood even if the role walks on.
  if (!bulletData.bTrack) {
    setTarget(role->position());
    return;
  }
  targetRole_.setInst(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
  followsTarget_ = true;
  // Role and fixed point exclude each other: each setter switches the other off, since
  // updateFlyMove and alignRotation choose between them.
  targetPos.enable = false;
  alignRotation();
}

void EntityBullet::setTarget(platform::Vector2 p) {
  targetRole_ = {};
  followsTarget_ = false;
  bulletData.bTrack = false;
  targetPos.enable = true;
  targetPos.value = p;
  alignRotation();
}

void EntityBullet::alignRotation() {
  EntityRole* target = targetRole();
  if (bulletData.bTrack && target)
    direction = (target->position() - position()).normalized();
  else if (targetPos.enable)
    direction = (targetPos.value - position()).normalized();
  else
    direction = direction.normalized();
  resetDirection(direction);
}

void EntityBullet::updateMove(float dt) {
  if (isDead) return;
  // Tested before the step, so a bullet that crosses the edge in this update ends in the next one.
  if (!(bulletDb && bulletDb->bOutScreen) && !GameMap::screenBulletOutSide.contains(position())) {
    dead();
    return;
  }
  if (bulletData.type == kLaserType)
    updateRay(dt);
  else
    updateFlyMove(dt);
}

void EntityBullet::updateFlyMove(float dt) {
  // With its hits used up, a through bullet goes on in a straight line and steers no more.
  if (curLifeCount <= 0) {
    if (!bulletData.bThrough) {
      dead();
      return;
    }
    moveDirection(dt);
    return;
  }
  switch (shotDir) {
    case WeaponShotDir::Target:
      // The flag is tested, not the handle: a recycled target reads null, and updateFlyToTarget
      // must still run once to drop it.
      if (followsTarget_) {
        updateFlyToTarget(dt);
        return;
      }
      if (targetPos.enable) {
        updateFlyToPos(dt);
        return;
      }
      break;
    case WeaponShotDir::RoleDirection:
      if (bulletData.bStayOnRole)
        if (EntityRole* a = attacker()) direction = a->lookFacing;
      break;
    case WeaponShotDir::WorldUp:
      updateWorldUp(dt);
      return;
    case WeaponShotDir::Horizion:
      updateHorizion(dt);
      return;
  }
  moveDirection(dt);
}

void EntityBullet::steerTowards(platform::Vector2 wanted, float dt) {
  // The delay runs down only while steering. From 0.2 with dt 0.06 it goes 0.14, 0.08, 0.02,
  // -0.04, so the fourth call is the first to turn. The turn is not scaled by dt: rotSpeed's
  // default is about one degree per call.
  rotateTime -= dt;
  if (rotateTime <= 0) direction = QFMath::rotateTowards(direction, wanted, rotSpeed);
}

void EntityBullet::updateFlyToTarget(float dt) {
  EntityRole* target = targetRole();
  // When the target is lost the bullet keeps its last direction and flies straight from then on.
  if (!target || target->isDead) {
    targetRole_ = {};
    followsTarget_ = false;
    bulletData.bTrack = false;
  } else {
    steerTowards((target->position() - position()).normalized(), dt);
  }
  moveDirection(dt);
}

void EntityBullet::updateFlyToPos(float dt) {
  const platform::Vector2 to = targetPos.value - position();
  // The limit is squared, so arrival means within about 0.032 units of the point, measured before
  // this update's step.
  if (to.sqrMagnitude() <= kArriveSqrDistance) {
    dead();
    return;
  }
  steerTowards(to.normalized(), dt);
  moveDirection(dt);
}

void EntityBullet::updateWorldUp(float dt) { moveDirection(dt); }
void EntityBullet::updateHorizion(float dt) { moveDirection(dt); }

void EntityBullet::updateRay(float) {
  auto* t = transform();
  if (!t) return;
  // A fixed point takes precedence over the shooter's facing, and a zero vector is skipped because
  // it gives no direction.
  if (targetPos.enable) {
    const platform::Vector2 to = targetPos.value - position();
    if (to.sqrMagnitude() > 0) t->setRight(to);
    t->setLocalScale({viewScale.x, viewScale.y, 1});
    return;
  }
  if (shotDir == WeaponShotDir::RoleDirection)
    if (EntityRole* a = attacker()) t->setRight(a->lookFacing);
}
