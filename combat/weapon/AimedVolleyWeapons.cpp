/*
 * Turns one shot into a row of timed bullet records and later gives each bullet its direction and
 * birth offset. In the queued weapons shot() sets the number and timing, record i waiting i times
 * shotDeltaTime, with an aim, a target point or nothing in vec2. The onBulletCreate overrides read
 * the record when the bullet is made. WeaponFuTouSuper uses no records: shot() loads a counter and
 * Update spends it.
 */
#include "combat/weapon/AimedVolleyWeapons.h"

#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "framework/core/QFMath.h"
#include "platform/scene/GameObject.h"

namespace {
// The extra counter-clockwise turn of a side axe, whole degrees.
constexpr int kJitterMin = 1;
constexpr int kJitterMax = 5;
// Birth scatter of knives (U(-4, 4) x 0.1 on each axis), bolts (k x 0.1, k from -3 to 3) and
// electric balls (U(-r, r) x 0.1), and the whip's height step.
constexpr float kScatterUnit = 0.1f;
constexpr float kKnifeScatter = 4;
constexpr int kBoltRise = 3;
constexpr float kWhipStep = 0.2f;

// Needs shooterData, which the callers check first. Records still waiting from earlier shots count
// too: with a limit of 10 and 8 waiting, a volley of 5 queues 2 and stops.
bool queueFull(const EntityShooter& s) {
  return static_cast<int>(s.bulletList.size()) >= s.shooterData->bulletMaxCount;
}

void queue(EntityShooter& s, float delay, platform::Vector2 vec, int idx) {
  auto info = EntityShooter::newBulletInfo();
  info->leftTime = delay;
  info->vec2 = vec;
  info->idx = idx;
  s.bulletList.push_back(std::move(info));
}

// Tells the attacker about the volley as a whole, so no bullet is passed; without an attacker
// nothing happens.
void report(EntityShooter& s) {
  if (EntityRole* a = s.attacker()) a->onShot(&s, nullptr);
}

// Records of a fan around `aim`: offset j = b - floor(n / 2), so an even count has one more
// bullet on the negative side. Answers false when the full queue ended the shot.
bool queueFan(EntityShooter& s, platform::Vector2 aim, bool jitter, bool capped) {
  const int n = s.getBulletCount();
  const DataShooter& d = *s.shooterData;
  for (int b = 0; b < n; ++b) {
    // Four bullets give j = -2, -1, 0, 1; at shotDeltaDeg 10 the turns are -20, -10, 0 and 10
    // degrees. A jitter of 3 makes the second one -7. The bullet with j = 0 keeps the exact aim.
    const int j = b - n / 2;
    if (capped && queueFull(s)) return false;
    platform::Vector2 vec = aim;
    if (j != 0) {
      const float turn = d.shotDeltaDeg * static_cast<float>(j) +
                         (jitter ? static_cast<float>(QFMath::random(kJitterMin, kJitterMax)) : 0.0f);
      vec = QFMath::rotateDeg(aim, turn);
    }
    queue(s, d.shotDeltaTime * static_cast<float>(b), vec, b);
  }
  return true;
}

void moveBorn(EntityBullet& bullet, platform::Vector2 by) { bullet.setBornPosition(bullet.bornPosition() + by); }
}  // namespace

// ---- WeaponFuTou ----

void WeaponFuTou::shot() {
  if (!shooterData) return;
  platform::Vector2 aim;
  if (!getShotDir(aim)) return;
  // A full queue also skips the report, but the records queued before it filled up stay and still
  // fire.
  if (!queueFan(*this, aim, true, true)) return;
  report(*this);
}

// ---- WeaponFuWenZhuiZong ----

void WeaponFuWenZhuiZong::shot() {
  if (!shooterData) return;
  platform::Vector2 aim;
  if (!getShotDir(aim)) return;
  queueFan(*this, aim, false, false);
  report(*this);
}

// ---- WeaponFeiDao ----

void WeaponFeiDao::shot() {
  if (!shooterData) return;
  platform::Vector2 aim;
  getShotDir(aim);  // without a target the fallback aim serves
  const int n = getBulletCount();
  for (int i = 0; i < n; ++i) {
    if (queueFull(*this)) return;
    queue(*this, shooterData->shotDeltaTime * static_cast<float>(i), aim, i);
  }
}

void WeaponFeiDao::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  bullet.resetDirection(info.vec2);
  // Drawn when the knife is made, not when it is queued, so each knife gets its own shift of up to
  // 0.4 on either axis.
  const float x = QFMath::random(-kKnifeScatter, kKnifeScatter) * kScatterUnit;
  const float y = QFMath::random(-kKnifeScatter, kKnifeScatter) * kScatterUnit;
  moveBorn(bullet, {x, y});
}

// ---- WeaponBianZi ----

void WeaponBianZi::shot() {
  if (!shooterData) return;
  platform::Vector2 aim;
  getShotDir(aim);
  const int n = getBulletCount();
  for (int i = 0; i < n; ++i) {
    if (queueFull(*this)) return;
    queue(*this, shooterData->shotDeltaTime * static_cast<float>(i), aim, i);
    // Only x is mirrored: an aim of (1, 0.5) is followed by (-1, 0.5), then (1, 0.5) again. Odd
    // idx values therefore hold the mirrored aim, which onBulletCreate relies on for its flip.
    aim.x = -aim.x;
  }
}

void WeaponBianZi::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  bullet.resetDirection(info.vec2);
  // Strike 0 is born 0.2 below the start point, strike 1 level with it and strike 2 0.2 above.
  moveBorn(bullet, {0, kWhipStep * static_cast<float>(info.idx) - kWhipStep});
  if (info.idx % 2 == 1) {
    // The mirrored strike: the view flips upside down, so turned to the left it still faces up.
    bullet.viewScale.y = -bullet.viewScale.y;
    if (auto* t = bullet.transform()) {
      platform::Vector3 s = t->localScale();
      s.y = -s.y;
      t->setLocalScale(s);
    }
  }
}

// ---- WeaponDianQiu ----

void WeaponDianQiu::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  for (int i = 0; i < n; ++i) {
    if (queueFull(*this)) return;
    queue(*this, shooterData->shotDeltaTime * static_cast<float>(i), {}, i);
  }
}

void WeaponDianQiu::onBulletCreate(BulletInfo&, EntityBullet& bullet) {
  platform::Vector2 dir;
  getShotDir(dir);
  bullet.resetDirection(dir);
  const float r = bullet.bulletData.randomBornRadius;
  moveBorn(bullet, {QFMath::random(-r, r) * kScatterUnit, QFMath::random(-r, r) * kScatterUnit});
}

// ---- WeaponDianQiuSuper ----

void WeaponDianQiuSuper::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  if (n > 0) {
    const float start = static_cast<float>(QFMath::random(1, 360));
    for (int i = 0; i < n; ++i) {
      // Four balls with a start of 30 are turned 30, 120, 210 and 300 degrees from straight up.
      // This volley does not check the queue limit.
      const float turn = 360.0f / static_cast<float>(n) * static_cast<float>(i) + start;
      queue(*this, shooterData->shotDeltaTime * static_cast<float>(i), QFMath::rotateDeg(platform::Vector2::up(), turn), i);
    }
  }
  report(*this);
}

// ---- WeaponMoFa ----

void WeaponMoFa::shot() {
  EntityRole* a = attacker();
  if (!shooterData || !a) return;
  a->findNearestEnemy(shooterData->shotRadius, 1, shotTargets);
  if (shotTargets.empty()) return;
  // The point, not the role: the bolts go where it stood, even after it moved or died.
  const platform::Vector2 at = shotTargets[0]->position();
  const int n = getBulletCount();
  for (int i = 0; i < n; ++i) {
    if (queueFull(*this)) return;
    queue(*this, shooterData->shotDeltaTime * static_cast<float>(i), at, i);
  }
  report(*this);
}

void WeaponMoFa::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  EntityRole* a = attacker();
  platform::Transform* point = a ? a->getShotPoint() : nullptr;
  // The direction is measured from the shot point, else from the role, else from the weapon. It is
  // fixed before the birth shift, so the shift of up to 0.3 moves a bolt up or down without
  // bending its course.
  const platform::Vector3 from = point ? point->position() : (a ? a->positionV3() : positionV3());
  bullet.resetDirection((info.vec2 - platform::Vector2{from.x, from.y}).normalized());
  moveBorn(bullet, {0, static_cast<float>(QFMath::random(-kBoltRise, kBoltRise)) * kScatterUnit});
}

// ---- WeaponFuTouSuper ----

void WeaponFuTouSuper::shot() {
  if (!shooterData) return;
  bulletCount = getBulletCount();
  deg = 0;
  // Zero makes the first axe leave on the next update instead of after a full interval.
  leftDeltaTime = 0;
  report(*this);
}

void WeaponFuTouSuper::Update(float dt) {
  EntityWeapon::Update(dt);
  if (bulletCount <= 0 || isDead || !shooterData) return;
  EntityRole* a = attacker();
  // A dead or missing attacker holds the sequence where it is; no axe is used up meanwhile.
  if (!a || a->isDead) return;
  leftDeltaTime -= dt;
  if (leftDeltaTime > 0) return;
  // The timer is set afresh rather than added to, so at most one axe leaves per update and
  // overshoot is dropped: with an interval of 0.1 and frames of 0.03, axes leave every fourth
  // frame, 0.12 apart.
  leftDeltaTime = shooterData->shotDeltaTime;
  const platform::Vector2 dir = QFMath::rotateDeg(platform::Vector2::up(), deg);
  // The angle moves on after dir was taken, so the first axe goes straight up. Angle and count
  // advance before the bullet is made, so a failed make still uses its turn.
  deg -= shooterData->shotDeltaDeg;
  --bulletCount;
  if (auto bullet = makeBullet(true)) {
    bullet->resetDirection(dir);
    bullet->start();
  }
}
