/*
 * Moves two kinds of building through the battle. The boat ties itself to the hero with two hooks,
 * follows the hero's view while boarded, and drifts home once the hero is off; each way of leaving
 * ends in offHero(), which undoes what onHero() set. The plane switches between a home state, in
 * which it looks for a monster around its home, and a chase state, in which it hovers beside the
 * target. Its hover offset and its aim offset are opposites, so on arrival the weapons search at
 * the spot where the monster stood.
 */
#include "combat/tower/VehicleTowers.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MoveBase.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/tower/TowerClassId.h"
#include "framework/core/Timer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace {
constexpr int kNormalDamage = 1;

// The sign of viewScale.x carries the facing, so this has to run after face() for a turn to show.
void scaleSprite(EntityRole& role) {
  auto* player = role.animPlayer.get();
  if (!player) return;
  const float s = role.roleData ? role.roleData->roleScale : 1;
  player->transform()->setLocalScale({role.viewScale.x * s, role.viewScale.y * s, 1});
}

// Taking the absolute value first makes repeated calls harmless; x of 0 keeps the present facing.
void face(EntityRole& role, float x) {
  if (x > 0) role.viewScale.x = std::fabs(role.viewScale.x);
  if (x < 0) role.viewScale.x = -std::fabs(role.viewScale.x);
}
}  // namespace

// ---- TowerBoat ----------------------------------------------------------------------------------

void TowerBoat::enterNormal(const std::any& data) {
  EntityTower::enterNormal(data);
  if (Hero* hero = GameManager::battleHero(); hero && hero->inWater) onHero();
}

void TowerBoat::onHero() {
  Hero* hero = GameManager::battleHero();
  if (!hero) return;
  if (auto* view = hero->viewObject.get()) view->setActive(false);
  // The hooks hold the boat weakly and lock it first: stepping off clears the hook that runs.
  std::weak_ptr<TowerBoat> weak = selfAs<TowerBoat>();
  // The result tells whether the boat took the hit; a boat that no longer exists gives false, as a
  // dead one does.
  hero->onHurt = [weak](float damage) {
    auto boat = weak.lock();
    return boat && boat->onHeroHurt(damage);
  };
  hero->onWaterStateChange = [weak](bool inWater) {
    if (auto boat = weak.lock()) boat->onWaterStateChange(inWater);
  };
  // The bonus is set, not added, so boarding twice does not stack it.
  if (hero->moveSpeed.contains(SpeedValueId::Boat)) hero->moveSpeed.set(SpeedValueId::Boat, kSpeedBonus);
  bOnHero = true;
}

bool TowerBoat::onHeroHurt(float damage) {
  if (isDead) return false;
  hurt(damage, kNormalDamage, 0);
  // True even when this hit sinks the boat: damage beyond its remaining HP is not passed on to the
  // hero.
  return true;
}

void TowerBoat::onWaterStateChange(bool inWater) {
  if (!inWater) offHero();
}

void TowerBoat::offHero() {
  Hero* hero = GameManager::battleHero();
  // Leaving the water, leaving Normal and disposal can follow one another; bOnHero turns the later
  // calls into no-ops, so hooks set since by another boat are not cleared.
  if (!hero || !bOnHero) return;
  // A boat that is sinking must not be refilled.
  if (!isDead) fullHp(1);
  if (auto* view = hero->viewObject.get()) view->setActive(true);
  hero->onHurt = nullptr;
  hero->onWaterStateChange = nullptr;
  if (hero->moveSpeed.contains(SpeedValueId::Boat)) hero->moveSpeed.set(SpeedValueId::Boat, 0);
  bOnHero = false;
}

void TowerBoat::faceHeroDirection() {
  Hero* hero = GameManager::battleHero();
  if (!hero || !hero->mover) return;
  const platform::Vector2 dir = hero->mover->direction;
  // A hero standing still keeps the boat's last facing.
  if (dir.x == 0 && dir.y == 0) return;
  face(*this, dir.x);
  scaleSprite(*this);
}

void TowerBoat::updateNormal(float dt) {
  EntityTower::updateNormal(dt);
  auto* t = transform();
  if (!t) return;
  Hero* hero = GameManager::battleHero();
  if (bOnHero && hero) {
    auto* view = hero->viewObject.get();
    setPositionV3(view ? view->transform()->position() : hero->positionV3());
    faceHeroDirection();
    return;
  }
  // Ashore: back to its parent's origin, or to where it was built.
  const platform::Vector3 at = t->localPosition();
  // The drift works in local coordinates: under a parent, home is the local origin; without one,
  // local and world agree and the build position can be used directly.
  const platform::Vector3 home = parent() ? platform::Vector3{} : platform::Vector3{bornPosition().x, bornPosition().y, at.z};
  const platform::Vector3 d{home.x - at.x, home.y - at.y, 0};
  const float distance = std::sqrt(d.x * d.x + d.y * d.y);
  // The threshold also keeps the division below away from a distance of 0.
  if (distance > kSnapDistance) {
    // The step is a fraction of the remaining way: at distance 4 and dt 0.1 it is 0.05, which
    // moves the boat 0.2 units, or 2 units a second.
    const float step = dt * kDriftSpeed / distance;
    t->setLocalPosition({at.x + d.x * step, at.y + d.y * step, at.z});
  } else {
    t->setLocalPosition({home.x, home.y, at.z});
  }
}

void TowerBoat::leaveNormal() {
  EntityTower::leaveNormal();
  offHero();
}

void TowerBoat::enterDead(const std::any& data) {
  EntityTower::enterDead(data);
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  // The hit that sank the boat is still on the stack: the boat lives until the next timer step.
  auto keep = shared_from_this();
  // The callback is empty on purpose; holding the pointer is its whole job.
  Timer::callLater(0, [keep] {});
  gm->removeTower(*this);
}

void TowerBoat::dispose() {
  EntityTower::dispose();
  offHero();
}

// ---- TowerFeiJi ---------------------------------------------------------------------------------

platform::Vector2 TowerFeiJi::homePosition() const {
  // Read on each call, so home follows a parent that moves.
  if (EntityRole* home = parent()) return home->position();
  return bornPosition();
}

platform::Vector2 TowerFeiJi::aimPoint() const {
  auto* self = const_cast<TowerFeiJi*>(this);
  platform::Transform* point = self->getShotPoint();
  const platform::Vector3 at = point ? point->position() : positionV3();
  // With the plane at the target plus (-1, 1.5), the offset is (1, -1.5). It is added to the shot
  // point if there is one, otherwise to the plane's own position.
  return {at.x + findMonOffset.x, at.y + findMonOffset.y};
}

void TowerFeiJi::findNearestEnemy(float, int count, std::vector<EntityRole*>& targets) {
  GameManager* gm = GameManager::Inst;
  // Cleared before the manager check, so the caller never keeps old targets.
  targets.clear();
  if (!gm) return;
  gm->findNearestMonster(aimPoint(), kAimRadius, count, targets);
}

void TowerFeiJi::findTarget() {
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->monsterList) return;
  const platform::Vector2 home = homePosition();
  const auto& list = gm->monsterList->getList();
  // Walked from the end, and the first match wins whether or not it is the closest. Range is
  // measured from home, not from the plane; with no match the target stays as it was.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto& m = *it;
    if (!m || m->isDead || !m->bLoaded) continue;
    if (platform::Vector2::distance(home, m->position()) > effectRadius) continue;
    target = ReuseInst<EntityRole>(std::static_pointer_cast<EntityRole>(m->shared_from_this()));
    return;
  }
}

bool TowerFeiJi::_findNear() {
  GameManager* gm = GameManager::Inst;
  if (!gm) return false;
  std::vector<EntityRole*> near;
  gm->findNearestMonster(aimPoint(), kNearRadius, 1, near);
  if (near.empty() || !near[0]) return false;
  target = ReuseInst<EntityRole>(std::static_pointer_cast<EntityRole>(near[0]->shared_from_this()));
  return true;
}

void TowerFeiJi::moveToTarget() {
  auto t = target.inst();
  if (!t) return;
  const platform::Vector2 at = t->position();
  const bool onTheRight = at.x > position().x;
  // The plane stops on its own side of the target: from x 2 towards a monster at x 5 it flies to x
  // 4, 1.5 above it. Equal x counts as the left case.
  const platform::Vector3 offset = onTheRight ? offsetLeft : offsetRight;
  moveTo({at.x + offset.x, at.y + offset.y});
  findMonOffset = {-offset.x, -offset.y, -offset.z};
  face(*this, onTheRight ? 1.0f : -1.0f);
  scaleSprite(*this);
}

void TowerFeiJi::moveTo(platform::Vector2 to) {
  auto* t = transform();
  if (!t) return;
  // Stops the earlier flight first, otherwise two tweens would move the same transform.
  platform::tween::kill(t);
  const float distance = platform::Vector2::distance(position(), to);
  // A distance of 6 takes 1.2 s; beyond 10 the cap of 2 s holds, so longer flights go faster than
  // 5 units a second.
  const float duration = std::min(distance / kFlightSpeed, kLongestFlight);
  const platform::Vector3 end{to.x, to.y, t->position().z};
  if (duration <= 0) {
    t->setPosition(end);
    return;
  }
  platform::tween::move(t, end, duration).setEase(platform::tween::Ease::InOutSine);
}

void TowerFeiJi::goHome() {
  target = {};
  moveTo(homePosition());
  // This state covers the flight back as well as the rest at home, so the next update may already
  // pick a new target on the way.
  subState = PlaneState::MoveToOrigin;
}

void TowerFeiJi::setDrawingOrder(int order) {
  if (auto* player = animPlayer.get())
    if (auto* r = player->render.get()) r->setSortingOrder(order);
}

void TowerFeiJi::updateNormal(float dt) {
  EntityTower::updateNormal(dt);
  if (subState == PlaneState::MoveToOrigin) {
    findTarget();
    // Repeated on each update at home, so a view that loads late still gets its order.
    setDrawingOrder(kHomeOrder);
    if (!target.inst()) return;
    moveToTarget();
    subState = PlaneState::MoveToTarget;
    leftCheckTime = check_dis_time;
    setDrawingOrder(kChaseOrder);
    return;
  }
  auto t = target.inst();
  if (!t || t->isDead) {
    // With the target gone, a monster close to the aim point is preferred to going home; the leash
    // is not tested on this path.
    if (_findNear())
      moveToTarget();
    else
      goHome();
    return;
  }
  leftCheckTime -= dt;
  if (leftCheckTime > 0) return;
  leftCheckTime = check_dis_time;
  // The leash comes before following, so a plane more than 8 from home turns back even if its
  // target is close. Within it, a target 0.5 from the aim point is followed and one at 0.2 is not.
  if (platform::Vector2::distance(position(), homePosition()) > kLeash)
    goHome();
  else if (platform::Vector2::distance(t->position(), aimPoint()) > kFollowDistance)
    moveToTarget();
}

// ---- the creator table --------------------------------------------------------------------------

void TowerKinds::registerVehicleTowers() {
  GameManager::registerTowerCreator(TowerClassId::Boat, GameManager::createTowerCreator<TowerBoat>());
  GameManager::registerTowerCreator(TowerClassId::Plane, GameManager::createTowerCreator<TowerFeiJi>());
}
