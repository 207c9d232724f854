/*
 * Fires bullets on a timer for a weapon or a role, and works out what each bullet id hits for.
 * Update counts the cooldown down and calls shot, which either aims a fan at found enemies or
 * spreads bullets around a fixed direction; both get their bullets from makeBullet, then aim and
 * start them. Delayed bullets wait in bulletList and are released by updateBulletList. Aim,
 * cooldown, bullet count and power come from the attacker, held by a handle that can turn null, so
 * it is fetched anew and checked.
 */
#include "battle/entity/EntityShooter.h"

#include <cmath>

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "framework/core/QFMath.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {
// Built on first use, so it is ready even if another file's static initialiser asks for it.
Pool& infoPool() {
  static Pool p;
  return p;
}
const int kResetHook = platform::registerResetHook("EntityShooter.pool", [] { infoPool() = Pool(); });
}  // namespace

Pool& EntityShooter::pool() { return infoPool(); }

std::shared_ptr<BulletInfo> EntityShooter::newBulletInfo() {
  // A pooled entry still carries its last use's values, so it is overwritten with defaults before
  // it is handed out.
  auto info = pool().getByKey<BulletInfo>(kInfoPoolKey);
  *info = BulletInfo{};
  return info;
}

// The pointer does not keep the role alive: use it at once and do not store it.
EntityRole* EntityShooter::attacker() const { return attacker_.inst().get(); }

void EntityShooter::setAttacker(EntityRole* role) {
  if (role)
    attacker_.setInst(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
  else
    attacker_ = {};
}

void EntityShooter::reuse() {
  EntityBase::reuse();
  totalDamage = 0;
  totalShotCount = 0;
  totalKillCount = 0;
  // Holds the start time while the shooter is active; unuse turns it into a duration. Started at
  // 30 and pooled at 50, it ends as 20, and getTotalTime tells the two meanings apart.
  totalTime = GameManager::gameTime;
}

void EntityShooter::unuse() {
  EntityBase::unuse();
  // Queued shots are dropped, not handed back to the pool.
  bulletList.clear();
  // A zero timer makes the first Update of the next life shoot at once.
  leftShotTime = 0;
  bUpdateOrder = true;
  totalTime = GameManager::gameTime - totalTime;
}

void EntityShooter::dispose() {
  EntityBase::dispose();
  totalTime = GameManager::gameTime - totalTime;
}

void EntityShooter::Update(float dt) {
  EntityBase::Update(dt);
  if (!isShotEnable || isDead || !shooterData) return;
  EntityRole* a = attacker();
  if (!a || a->isDead) return;
  leftShotTime -= dt;
  if (leftShotTime <= 0) {
    // The timer restarts from the full delay and drops any overshoot, so a long frame gives one
    // shot, not several. The shot is counted even if no target is found.
    leftShotTime = getShotDelta();
    ++totalShotCount;
    shot();
  }
  updateBulletList(dt);
}

float EntityShooter::getShotDelta() const {
  if (!shooterData) return 0;
  // Such a shooter keeps its own delay whatever the attacker's cdValue; otherwise a delay of 2
  // with a cdValue of 0.5 becomes 1.
  if (shooterData->bIgnoreCd) return shooterData->shotDelta;
  EntityRole* a = attacker();
  return shooterData->shotDelta * (a ? a->cdValue : 1);
}

float EntityShooter::getShotPercent() const {
  const float delta = getShotDelta();
  // The share of the delay still to wait: near 1 just after a shot, 0 when ready.
  return delta == 0 ? 0 : leftShotTime / delta;
}

float EntityShooter::getTotalTime() const {
  if (flagInPool || isDisposed) return totalTime;
  return GameManager::gameTime - totalTime;
}

int EntityShooter::getBulletCount() const {
  if (!shooterData) return 0;
  EntityRole* a = attacker();
  const int count = (a ? a->countValue : 0) + shooterData->bulletCount;
  // The attacker's bonus counts only up to the maximum: 2 extra plus 3 own bullets with a maximum
  // of 4 gives 4.
  return count < shooterData->bulletMaxCount ? count : shooterData->bulletMaxCount;
}

bool EntityShooter::getShotDir(platform::Vector2& dir) {
  EntityRole* a = attacker();
  const platform::Vector2 facing = a ? a->lookFacing : platform::Vector2{1, 0};
  switch (shooterData ? shooterData->shotDir : WeaponShotDir::Target) {
    case WeaponShotDir::Target: {
      if (a) a->findNearestEnemy(shooterData->shotRadius, 1, shotTargets);
      if (a && !shotTargets.empty()) {
        dir = (shotTargets[0]->position() - a->position()).normalized();
        return true;
      }
      // dir is filled in even when false is returned, so a caller may ignore the result and shoot
      // where the role faces.
      dir = facing;
      return false;
    }
    case WeaponShotDir::RoleDirection:
      dir = facing;
      return true;
    case WeaponShotDir::WorldUp:
      dir = {0, 1};
      return true;
    case WeaponShotDir::Horizion:
      dir = facing.x >= 0 ? platform::Vector2{1, 0} : platform::Vector2{-1, 0};
      return true;
  }
  platform::Transform* point = a ? a->getShotPoint() : nullptr;
  const platform::Vector3 right = point ? point->right() : platform::Vector3::right();
  dir = {right.x, right.y};
  return true;
}

void EntityShooter::shot() {
  if (shooterData && shooterData->shotDir != WeaponShotDir::Target)
    shotNoTarget();
  else
    shotTarget();
}

std::shared_ptr<EntityBullet> EntityShooter::makeBullet(bool spread) {
  GameManager* gm = GameManager::Inst;
  EntityRole* a = attacker();
  if (!gm) return nullptr;
  auto bullet = gm->createBullet(bulletTemplateData.bulletId, *this, bulletTemplateData, a,
                                 static_cast<int>(BulletDataResetMode::FromTemplate));
  if (!bullet) return nullptr;
  platform::Transform* point = a ? a->getShotPoint() : nullptr;
  const platform::Vector3 at = point ? point->position() : (a ? a->positionV3() : positionV3());
  // A staying bullet sits at the shot point's local origin and moves with it; its role records it
  // so that it can be ended with the role. Other bullets start at the world position.
  if (spread && bulletTemplateData.bStayOnRole && a) {
    bullet->setBornPosition({0, 0});
    if (auto* t = bullet->transform(); t && point) t->setParent(point, false);
    a->addStayBullet(*bullet);
  } else {
    bullet->setBornPosition({at.x, at.y});
  }
  if (spread) bullet->setVisible(shooterData ? shooterData->bulletVisible : true);
  return bullet;
}

void EntityShooter::shotTarget() {
  EntityRole* a = attacker();
  if (!a || !shooterData) return;
  int c = getBulletCount();
  a->findNearestEnemy(shooterData->shotRadius, c, shotTargets);
  const int f = static_cast<int>(shotTargets.size());
  // Without a target nothing is fired and onShot is not called.
  if (f == 0) return;
  // More bullets than targets: the extra ones repeat found targets (5 on 2: t0, t1, t1, t0, t1).
  while (c > f) {
    shotTargets.push_back(shotTargets[static_cast<size_t>(c % f)]);
    --c;
  }
  const int n = static_cast<int>(shotTargets.size());
  // Offsets centre the fan: 3 bullets get -1, 0, 1 and 4 get -2, -1, 0, 1. Offset 0 falls on index
  // n / 2, the centre target, and the others turn away from it by kFanStep per offset.
  const int first = -(n / 2);
  EntityRole* centre = shotTargets[static_cast<size_t>(n / 2)];
  for (int i = 0; i < n; ++i) {
    const int k = first + i;
    auto bullet = makeBullet(false);
    if (!bullet) continue;
    if (k == 0) {
      bullet->setTarget(centre);
    } else {
      platform::Transform* point = a->getShotPoint();
      const platform::Vector3 from = point ? point->position() : a->positionV3();
      const platform::Vector2 toCentre = centre->position() - platform::Vector2{from.x, from.y};
      const platform::Vector2 dir = QFMath::rotateDeg(toCentre, kFanStep * k).normalized();
      // A tracking bullet leaves along its fan direction but then follows its own target; the rest
      // only fly the angle.
      if (bullet->bulletData.bTrack) bullet->setTarget(shotTargets[static_cast<size_t>(i)]);
      bullet->resetDirection(dir);
    }
    bullet->start();
  }
  a->onShot(this, centre);
}

void EntityShooter::shotNoTarget() {
  platform::Vector2 dir;
  getShotDir(dir);
  const int n = getBulletCount();
  const int first = -(n / 2);
  const float step = shooterData ? shooterData->shotDeltaDeg : 0;
  // With 3 bullets and a step of 10 the angles are -10, 0 and 10; an even count has one more on
  // the negative side.
  for (int i = first; i < n + first; ++i) {
    auto bullet = makeBullet(true);
    if (!bullet) continue;
    bullet->resetDirection(i == 0 ? dir : QFMath::rotateDeg(dir, step * i));
    bullet->start();
  }
  if (EntityRole* a = attacker()) a->onShot(this, nullptr);
}

void EntityShooter::onBulletCreate(BulletInfo& info, EntityBullet& bullet) { bullet.resetDirection(info.vec2); }

void EntityShooter::updateBulletList(float dt) {
  const size_t before = bulletList.size();
  for (size_t i = 0; i < bulletList.size();) {
    auto& info = bulletList[i];
    info->leftTime -= dt;
    if (info->leftTime > 0) {
      ++i;
      continue;
    }
    // Taken out of the list before the bullet is made, because onBulletCreate may queue more and
    // the reference into the vector would dangle. i stays put, as the next entry slides into its
    // place.
    auto released = std::move(info);
    bulletList.erase(bulletList.begin() + static_cast<std::ptrdiff_t>(i));
    if (auto bullet = makeBullet(true)) {
      onBulletCreate(*released, *bullet);
      bullet->start();
    }
    pool().putByKey(kInfoPoolKey, std::move(released));
  }
  // Reports only the call that empties the queue, not later frames with nothing queued.
  if (before > 0 && bulletList.empty()) onBulletCreateFinish();
}

float EntityShooter::computeDamage(float base) const {
  EntityRole* a = attacker();
  return damageCalculator.getDamage(bulletTemplateData.damageType, base) * (a ? a->powerValue.value() : 1);
}

float EntityShooter::getBulletDamage(const std::string& bulletId) {
  if (auto it = bulletDamageCache.find(bulletId); it != bulletDamageCache.end()) return it->second;
  auto base = bulletBaseAtk.find(bulletId);
  if (base == bulletBaseAtk.end()) {
    auto row = db::get_bullet_db_map().get(bulletId);
    // The row's value, or 0 without a row, is stored as the base, so the warning comes once per
    // id.
    base = bulletBaseAtk.emplace(bulletId, row ? row->atk : 0).first;
    platform::log::warning(std::string(kMissingBaseAtk) + bulletId);
  }
  const float damage = computeDamage(base->second);
  bulletDamageCache[bulletId] = damage;
  return damage;
}

void EntityShooter::updateAllBulletDamage() {
  for (auto& [bulletId, damage] : bulletDamageCache) {
    auto base = bulletBaseAtk.find(bulletId);
    // Recomputed from the base, not from the cached damage, so bonuses do not compound. Cached
    // values do not follow a change of power by themselves; this call brings them up to date.
    if (base != bulletBaseAtk.end()) damage = computeDamage(base->second);
  }
}
