/*
 * The weapons here leave bullets near the role for a while or move their own view. The rings and
 * the dragons make bullets inside shot(), the blade makes one when its lunge ends, and the orb
 * queues delayed records whose bullets are completed in onBulletCreate. The dragon and saw weapons
 * remember the count they last built for and make nothing new until it changes or an upgrade
 * clears it. For the blade and the orb, shot() only starts a sequence that Update then carries
 * through.
 */
#include "combat/weapon/LastingWeapons.h"

#include <algorithm>

#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "combat/bullet/AreaBullets.h"
#include "combat/bullet/BeamBullets.h"
#include "combat/bullet/CirclingAndReturningBullets.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools3D.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {

void logPairing(bool& logged, const EntityWeapon& w, const EntityBullet& b, const char* what, const char* then) {
  // The flag is kept by the calling weapon, so a mismatch is logged once per weapon and not at
  // every shot.
  if (logged) return;
  logged = true;
  platform::log::errorf("weapon [{}]: bullet [{}] is not {}; {}", w.weaponId, b.bulletId, what, then);
}

// Bible rings, saw rings and blade slashes stand on the role's shot point whatever their row
// says: makeBullet already hung a stay-on-role bullet there; any other is moved onto it here, so
// it follows the role instead of staying where the role was when it was made.
void keepOnShotPoint(EntityShooter& s, EntityBullet& bullet) {
  EntityRole* a = s.attacker();
  platform::Transform* point = a ? a->getShotPoint() : nullptr;
  if (!point || bullet.bulletData.bStayOnRole) return;
  // Cleared before the parent changes, so the bullet brings no offset of its own to the shot
  // point.
  bullet.setBornPosition({0, 0});
  if (auto* t = bullet.transform()) t->setParent(point, false);
  a->addStayBullet(bullet);
}

}  // namespace

// ---- WeaponShengJing ----

void WeaponShengJing::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  for (int i = 0; i < n; ++i) {
    auto bullet = makeBullet(true);
    if (!bullet) continue;
    keepOnShotPoint(*this, *bullet);
    // With four bullets the angles are 0, 90, 180 and 270 degrees; inside the loop n is above
    // zero, so the division is defined.
    const float deg = 360.0f / static_cast<float>(n) * static_cast<float>(i);
    if (auto* book = dynamic_cast<BulletShengJing*>(bullet.get()))
      book->deg = deg;
    else if (auto* turning = dynamic_cast<BulletShengJingRot*>(bullet.get()))
      turning->deg = deg;
    // A step of zero time, taken after deg is set, lets the bullet act on its angle before any
    // time passes.
    bullet->updateMove(0);
  }
  if (EntityRole* a = attacker()) a->onShot(this, nullptr);
}

// ---- WeaponHuoLong ----

void WeaponHuoLong::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  // Going from 3 to 5 makes only two more. The full count is stored afterwards even if a bullet
  // could not be made, so a failed one is not tried again at the next shot.
  for (int i = curBulletCount; i < n; ++i)
    if (auto bullet = makeBullet(false)) bullet->resetDirection(QFMath::randomOnUnitCircle());
  curBulletCount = n;
}

void WeaponHuoLong::onWeaponUp() {
  EntityWeapon::onWeaponUp();
  curBulletCount = 0;
}

// ---- WeaponDianJu ----

void WeaponDianJu::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  if (n == curBulletCount) return;
  // This clears curBulletCount as well, so the new count has to be stored after it.
  onWeaponUp();
  curBulletCount = n;
  auto bullet = makeBullet(true);
  if (!bullet) return;
  auto* saw = dynamic_cast<BulletDianJu*>(bullet.get());
  // The count is already recorded, so a wrong bullet type is not made and killed again at each
  // shot; the next try comes with a new count or an upgrade.
  if (!saw) {
    logPairing(pairingLogged_, *this, *bullet, "a saw ring", "no ring is made");
    bullet->setColEnable(false);
    bullet->dead();
    return;
  }
  keepOnShotPoint(*this, *bullet);
  saw->resetDianJu(n);
  saw->start();
}

void WeaponDianJu::onWeaponUp() {
  EntityWeapon::onWeaponUp();
  curBulletCount = 0;
}

// ---- WeaponDaoGuang ----

void WeaponDaoGuang::setViewShown(bool shown) {
  if (auto* view = gameObject.get()) view->setActive(shown);
}

void WeaponDaoGuang::Update(float dt) {
  EntityWeapon::Update(dt);
  if (isDead) return;
  // The clock also runs at rest, which does no harm because nextState() zeroes it as the lunge
  // begins.
  curTime += dt;
  platform::Transform* t = transform();
  switch (curState) {
    case kRest: {
      EntityRole* a = attacker();
      if (!a) break;
      idlePos = a->position() - a->lookFacing * kRestBehind;
      const platform::Vector2 at = position();
      // Each update covers a tenth of the remaining gap, so a gap of 1 becomes 0.9 and then 0.81.
      // The step is per update and does not scale with dt.
      setPosition(at + (idlePos - at) * kRestStep);
      if (t) t->setRotation(platform::Quaternion::slerp(t->rotation(), platform::Quaternion::identity(), kTurnBackStep));
      break;
    }
    case kLunge: {
      // Half of the 0.25 s lunge gives k = 0.5. A total of zero counts as finished, which avoids
      // dividing by it.
      const float k = totalTime > 0 ? curTime / totalTime : 1;
      setPosition(platform::Vector2::lerp(startPos, destPos, k));
      if (t) t->setRotation(platform::Quaternion::slerp(platform::Quaternion::identity(), destRot, std::min(k, 1.0f)));
      if (k >= 1) nextState();
      break;
    }
    case kSlash:
      if (curTime >= totalTime) nextState();
      break;
  }
}

void WeaponDaoGuang::shot() {
  if (curState != kRest || !shooterData) return;
  // The aim is fixed here and serves both the lunge and the slash, so the blade does not follow a
  // target that moves in between.
  getShotDir(shotDir);
  nextState();
}

void WeaponDaoGuang::nextState() {
  switch (curState) {
    case kRest:
      startPos = position();
      destPos = startPos + shotDir * kLungeReach;
      destRot = platform::Quaternion::euler(0, 0, Tools3D::worldDirToRotation(shotDir));
      totalTime = kLungeTime;
      curTime = 0;
      curState = kLunge;
      break;
    case kLunge: {
      setViewShown(false);
      auto bullet = makeBullet(true);
      curTime = 0;
      totalTime = 0;
      if (bullet) {
        keepOnShotPoint(*this, *bullet);
        bullet->resetDirection(shotDir);
        bullet->start();
        // Taken after start(), so the blade stays hidden for the life the bullet has once started.
        // Without a bullet the total stays 0 and the next Update brings the view back.
        totalTime = bullet->curLeftLifeTime;
      }
      curState = kSlash;
      break;
    }
    case kSlash:
      setViewShown(true);
      curState = kRest;
      break;
  }
}

// ---- WeaponRaySuper ----

void WeaponRaySuper::setParent(EntityRole* role) {
  EntityWeapon::setParent(role);
  setBornPosition({0, kHeight});
}

void WeaponRaySuper::setAlpha(float a) {
  // Stored even when the view has no sprite, so the fade in Update still reaches its target and
  // stops.
  alpha_ = a;
  auto* view = gameObject.get();
  if (auto* r = view ? view->getComponent<platform::render::SpriteRenderer>() : nullptr) r->setColor({1, 1, 1, a});
}

void WeaponRaySuper::OnEntityLoaded() {
  EntityWeapon::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* light = view ? view->findChild("light02") : nullptr;
  effect = platform::Ptr<platform::render::ParticleSystem>::from(
      light ? light->getComponent<platform::render::ParticleSystem>() : nullptr);
  fadeTarget_ = 0;
  setAlpha(0);
}

void WeaponRaySuper::Update(float dt) {
  EntityWeapon::Update(dt);
  // The delay runs only while the wanted state differs from the current one. A shot during the
  // hide delay sets the wanted state back to shown, which cancels the hiding without a flicker.
  if (nextShowState != bShow) {
    leftTime -= dt;
    if (leftTime <= 0) {
      bShow = nextShowState;
      if (auto* e = effect.get()) {
        if (bShow)
          e->play(true);
        else
          e->stop(true);
      }
      fadeTarget_ = bShow ? 1.0f : 0.0f;
    }
  }
  if (alpha_ != fadeTarget_) {
    const float step = dt / kFadeTime;
    // Clamping to the target makes the values exactly equal at the end, so the test above stops
    // the fade. With dt = 0.03 the step is 0.1, about ten updates for a full fade.
    setAlpha(alpha_ < fadeTarget_ ? std::min(fadeTarget_, alpha_ + step) : std::max(fadeTarget_, alpha_ - step));
  }
}

void WeaponRaySuper::shot() {
  if (!shooterData) return;
  nextShowState = true;
  leftTime = 0;
  const int n = getBulletCount();
  // With a shotDeltaTime of 0.2 the links leave after 0.5, 0.7 and 0.9 s. Records from earlier
  // shots count towards the limit too.
  for (int i = 0; i < n && static_cast<int>(bulletList.size()) < shooterData->bulletMaxCount; ++i) {
    auto info = newBulletInfo();
    info->leftTime = shooterData->shotDeltaTime * static_cast<float>(i) + kFirstDelay;
    info->idx = i;
    bulletList.push_back(std::move(info));
  }
}

void WeaponRaySuper::onBulletCreate(BulletInfo&, EntityBullet& bullet) {
  // On the orb: (0, 1.5) under the shot point for a stay-on-role link; any other one is born
  // where the orb is in the world, not at that point of the map.
  bullet.setBornPosition(bullet.bulletData.bStayOnRole ? bornPosition() : position());
  if (auto* ray = dynamic_cast<BulletRaySuper*>(&bullet))
    ray->bulletCount = ray->curLifeCount;
  else
    logPairing(pairingLogged_, *this, bullet, "a chain lightning link", "its hits stay its own, with no chain");
}

// Only a request: Update does the hiding once the delay has run out.
void WeaponRaySuper::onBulletCreateFinish() { setWeaponVisible(false, kHideDelay); }

void WeaponRaySuper::setWeaponVisible(bool visible, float delay) {
  nextShowState = visible;
  leftTime = delay;
}
