/*
 * Shots here only queue timed records, and each bullet gets its place in onBulletCreate when its
 * record is released. What is decided at the shot and what at the release differs by weapon: the
 * super ring stores finished points in its records, while the others read members or the current
 * shot point at release. Such members are shared by all records still waiting, so a new shot also
 * changes where older ones land.
 */
#include "combat/weapon/PlacedVolleyWeapons.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "platform/core/Frame.h"
#include "platform/scene/GameObject.h"

namespace {
// Bullets from which the holy-water ring has no scatter.
constexpr float kNoScatterCount = 6;
constexpr float kMaxScatter = 0.5f;
// How much wider the clockwise step gets with full scatter.
constexpr float kStepScatter = 5;

// Reads shooterData without a test, so callers check it first.
bool queueFull(const EntityShooter& s) {
  return static_cast<int>(s.bulletList.size()) >= s.shooterData->bulletMaxCount;
}

// Records 0 .. n - 1, record i released after shotDeltaTime x i. False when the full queue ended
// the shot.
bool queueRecords(EntityShooter& s, int n) {
  for (int i = 0; i < n; ++i) {
    // Records added before the queue filled up stay in it and are still released; only the rest of
    // the shot is lost.
    if (queueFull(s)) return false;
    auto info = EntityShooter::newBulletInfo();
    info->leftTime = s.shooterData->shotDeltaTime * static_cast<float>(i);
    info->idx = i;
    s.bulletList.push_back(std::move(info));
  }
  return true;
}

void report(EntityShooter& s) {
  if (EntityRole* a = s.attacker()) a->onShot(&s, nullptr);
}

// Where the attacker's shot point is now (the attacker, or the shooter itself, without one).
platform::Vector2 shotPoint(const EntityShooter& s) {
  EntityRole* a = s.attacker();
  platform::Transform* point = a ? a->getShotPoint() : nullptr;
  const platform::Vector3 at = point ? point->position() : (a ? a->positionV3() : s.positionV3());
  return {at.x, at.y};
}
}  // namespace

// ---- WeaponShengShui ----

void WeaponShengShui::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  // A capped shot leaves the ring as it was: records still queued go on from it.
  const platform::Vector2 at = shotPoint(*this);
  if (!queueRecords(*this, n)) return;
  startPos = at;
  // One bullet gives about 0.42, three give 0.25, and six or more give 0.
  ranSeed = (1.0f - std::clamp(static_cast<float>(n) / kNoScatterCount, 0.0f, 1.0f)) * kMaxScatter;
  startDeg = static_cast<float>(QFMath::random(1, 360));
  report(*this);
}

void WeaponShengShui::onBulletCreate(BulletInfo&, EntityBullet& bullet) {
  const platform::Vector2 d = QFMath::rotateDeg(platform::Vector2::up(), startDeg);
  const float r = bullet.bulletData.randomBornRadius;
  const float u1 = QFMath::random();
  // The scatter only pushes outwards: at ranSeed 0.25 a draw of 1 puts the pool at 1.25 times the
  // radius.
  bullet.setBornPosition(startPos + d * ((u1 * ranSeed + 1) * r));
  const float u2 = QFMath::random();
  // Each release moves the angle on for the next one, so the pools depend on release order. At
  // ranSeed 0.25 a draw of 1 widens the step 2.25 times.
  startDeg -= shooterData->shotDeltaDeg * (u2 * ranSeed * kStepScatter + 1);
}

// ---- WeaponShengShuiSuper ----

void WeaponShengShuiSuper::shot() {
  if (!shooterData) return;
  const int n = getBulletCount();
  const float a = static_cast<float>(QFMath::random(1, 360));
  const platform::Vector2 p = shotPoint(*this);
  // Taken from the template because no bullet exists yet at the shot.
  const float r = bulletTemplateData.randomBornRadius;
  for (int i = 0; i < n; ++i) {
    if (queueFull(*this)) return;
    const platform::Vector2 d = QFMath::rotateDeg(platform::Vector2::up(), a - shooterData->shotDeltaDeg * static_cast<float>(i));
    auto info = EntityShooter::newBulletInfo();
    info->leftTime = shooterData->shotDeltaTime * static_cast<float>(i);
    // Kept in the record, so neither the hero's movement nor a later shot shifts this pool.
    info->vec2 = p + d * r;
    info->idx = i;
    bulletList.push_back(std::move(info));
  }
  report(*this);
}

void WeaponShengShuiSuper::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  bullet.setBornPosition(info.vec2);
  bullet.resetDirection({0, 0});
}

// ---- WeaponShanDian ----

void WeaponShanDian::shot() {
  GameManager* gm = GameManager::Inst;
  if (!shooterData || !gm || !gm->monsterList || gm->monsterList->Count() == 0) return;
  if (!queueRecords(*this, getBulletCount())) return;
  report(*this);
  // The set fills as bullets are released, so it is emptied for the new shot. A shot cut short by
  // a full queue returns earlier and keeps the old set.
  attackTargets.clear();
}

void WeaponShanDian::onBulletCreate(BulletInfo&, EntityBullet& bullet) {
  GameManager* gm = GameManager::Inst;
  Monster* m = gm ? gm->findRndOneMonsterInMap(&attackTargets) : nullptr;
  if (!m) return;
  attackTargets.insert(m);
  bullet.resetDirection(platform::Vector2::right());
  bullet.setBornPosition(m->position());
}

// ---- WeaponJianZhen ----

void WeaponJianZhen::shot() {
  if (!shooterData) return;
  if (!queueRecords(*this, getBulletCount())) return;
  report(*this);
}

void WeaponJianZhen::onBulletCreate(BulletInfo&, EntityBullet& bullet) {
  const float theta = QFMath::random(0.0f, 2 * platform::kPi);
  // The radius is drawn evenly, not the area, so swords fall more densely near the centre.
  const float r = QFMath::random(0.0f, bullet.bulletData.randomBornRadius);
  // The shot point is read at release, so later swords of one shot follow a moving hero.
  bullet.setBornPosition(shotPoint(*this) + platform::Vector2{r * std::cos(theta), r * std::sin(theta)});
  if (auto* t = bullet.transform()) t->setLocalEulerAngles({0, 0, QFMath::random(-kMaxViewTurn, kMaxViewTurn)});
}

// ---- WeaponYunShi ----

void WeaponYunShi::init() {
  EntityWeapon::init();
  randomListX = {-3, -2, -1, 0, 1, 2, 3};
  randomListY = {-2, -1, 0, 1, 2};
}

void WeaponYunShi::shot() {
  if (!shooterData) return;
  // Shuffled before the queue is tested, so even a capped shot changes the cells of records still
  // waiting.
  Tools::shuffle(randomListX);
  Tools::shuffle(randomListY);
  if (!queueRecords(*this, getBulletCount())) return;
  report(*this);
}

void WeaponYunShi::onBulletCreate(BulletInfo& info, EntityBullet& bullet) {
  if (randomListX.empty() || randomListY.empty()) return;
  // The lists have 7 and 5 entries, which share no factor, so indices 0 to 34 all give different
  // cells under one shuffle. Index 7 takes column entry 0 and row entry 2.
  const int c = randomListX[static_cast<size_t>(info.idx) % randomListX.size()];
  const int k = randomListY[static_cast<size_t>(info.idx) % randomListY.size()];
  // Column 2 with a draw of 0.5 gives 2.5 x 1.5 = 3.75, so a meteor stays in the lower half of its
  // cell on each axis.
  const float x = (QFMath::random(0.0f, kCellScatter) + static_cast<float>(c)) * kCell;
  const float y = (QFMath::random(0.0f, kCellScatter) + static_cast<float>(k)) * kCell;
  bullet.setBornPosition(shotPoint(*this) + platform::Vector2{x, y});
}
