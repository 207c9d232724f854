/*
 * Holds bullets that hit an area: one that strikes whoever stays inside again and again, a slash
 * with two hit windows, a variant that sends a wave with each window, a ring around the hero and a
 * field that pulls roles in and shrinks them. They build on EntityBullet, where onInit works out
 * sizes and times, updateMove advances them and attackRole deals the hit. What a bullet gathers in
 * one use must be dropped in unuse, so that it does not carry over into the next.
 */
#include "combat/bullet/AreaBullets.h"

#include <numbers>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/bullet/views/AreaViewComponents.h"
#include "combat/bullet/views/BulletViewComponents.h"
#include "framework/data/RoleTables.h"
#include "framework/data/game_cnf.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// Hits every role inside at its own pace, using a due time per role in atkTime. The bullet dies
// with its shooter.
void BulletDaSuan::updateCycleAtk(float) {
  if (!bCycleAtk || isDead) return;
  EntityShooter* s = shooter();
  if (!s || s->isDead) {
    dead();
    return;
  }
  if (triggered.empty()) return;
  const float t = GameManager::gameTime;
  const float d = bulletData.atkDeltaTime;
  // Works on a copy, because a hit can change the set of touched roles, and stops as soon as a hit
  // kills the bullet itself.
  for (auto& role : triggered.snapshot()) {
    if (isDead) break;
    EntityRole* r = role.get();
    auto it = atkTime.find(r);
    // Roles are pooled, so the same pointer can come back as another role. A different objectId
    // marks it as new, and it is hit at once.
    const bool fresh = it == atkTime.end() || it->second.objectId != r->objectId;
    if (!fresh && t <= it->second.time) continue;
    // Read first: the hit may kill the role and hand it back to its pool.
    const int id = r->objectId;
    attackRole(r);
    // With a delay of 0.5, a role hit at 10 is hit again at the first update after 10.5.
    atkTime[r] = {id, t + d};
  }
}

void BulletDaSuan::unuse() {
  EntityBullet::unuse();
  atkTime.clear();
}

// ---- BulletDaoGuang ----

void BulletDaoGuang::onInit() {
  EntityBullet::onInit();
  SpriteSheetPlayer* player = animPlayer.get();
  int fps = player ? player->fps : 0;
  if (fps <= 0) {
    // Without a frame rate the windows would divide by zero: time them at the player's default.
    platform::log::errorf("slash bullet [{}] has no animation frame rate; timing its windows at {} a second", bulletId,
                          kDefaultFps);
    fps = kDefaultFps;
  }
  const float f = static_cast<float>(fps);
  // The windows are counted in animation frames: 4 open, 2 closed, 8 open. At 20 frames a second
  // that is 0.2, 0.1 and 0.4 s.
  outTime = 4 / f;
  stopTime = 2 / f;
  intTime = 8 / f;
  // nextState acts on the state being left, so -1 makes the call below open the first window and
  // move to state 0.
  curState = -1;
  nextState();
}

void BulletDaoGuang::nextState() {
  switch (curState) {
    case -1:
      leftTime = outTime;
      setColEnable(true);
      break;
    case 0:
      leftTime = stopTime;
      setColEnable(false);
      // Whoever the first window hit can be hit again in the second.
      triggered.clear();
      break;
    case 1:
      leftTime = intTime;
      setColEnable(true);
      break;
    case 2:
      setColEnable(false);
      break;
    default:
      break;
  }
  ++curState;
}

void BulletDaoGuang::updateMove(float dt) {
  if (isDead) return;
  leftTime -= dt;
  if (leftTime <= 0) nextState();
}

void BulletDaoGuang::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  auto* t = transform();
  if (!t) return;
  if (dir.sqrMagnitude() > 0) t->setRight(dir);
  const float s = bornScale();
  // Turning the view to face left would leave it upside down, so its y scale is flipped; straight
  // up or down counts as left.
  t->setLocalScale({s, dir.x <= 0 ? -s : s, 1});
}

// ---- BulletDaoGuangSuper ----

namespace {
platform::Routine waveAfterDelay(std::weak_ptr<EntityBase> weak, bool firstWindow, void (*send)(EntityBase&, bool)) {
  // The bullet may be gone after the wait, so it is looked up again through the weak pointer.
  co_await platform::WaitForSeconds{BulletDaoGuangSuper::kWaveDelay};
  if (auto self = weak.lock()) send(*self, firstWindow);
}
}  // namespace

void BulletDaoGuangSuper::setColEnable(bool enable) {
  BulletDaoGuang::setColEnable(enable);
  if (!enable) return;
  // Called before the state advances: -1 opens the first window.
  const bool first = curState < 0;
  auto* player = animPlayer.get();
  if (!player) {
    // Nothing on the view to time the delay with: the wave leaves at once.
    sendWave(first);
    return;
  }
  player->startRoutine(waveAfterDelay(weak_from_this(), first, [](EntityBase& self, bool f) {
    static_cast<BulletDaoGuangSuper&>(self).sendWave(f);
  }));
}

void BulletDaoGuangSuper::sendWave(bool firstWindow) {
  if (!bulletDb || bulletDb->fenLieBulletId.empty()) return;
  auto wave = spawn(bulletDb->fenLieBulletId, bulletTemplateData, BulletDataResetMode::FromDb);
  if (!wave) return;
  // The direction comes before the scale: a resetDirection that sets the scale, as the one in
  // BulletDaoGuang does, would undo the mirroring below.
  wave->resetDirection(direction);
  if (auto* view = wave->gameObject.get())
    if (auto* full = view->getComponent<BulletFullAnim>()) full->setTotalTime(wave->curLeftLifeTime);
  if (auto* t = wave->transform()) {
    // The first wave is mirrored in x and the second is not.
    const float s = bornScale();
    t->setLocalScale({s, firstWindow ? -s : s, 0});
  }
  wave->start();
}

void BulletDaoGuangSuper::unuse() {
  BulletDaoGuang::unuse();
  // A wave still waiting must not leave after the bullet has been put away.
  if (auto* player = animPlayer.get()) player->stopAllRoutines();
}

// ---- BulletDianJu ----

namespace {
// The hero the ring circles: its attacker when that is a hero, else the battle's.
Hero* ringHero(EntityBullet& b) {
  if (auto* h = dynamic_cast<Hero*>(b.attacker())) return h;
  return GameManager::battleHero();
}
}  // namespace

void BulletDianJu::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  auto* view = gameObject.get();
  dianjuAnim = platform::Ptr<BulletDianJuAnim>::from(view ? view->getComponent<BulletDianJuAnim>() : nullptr);
}

void BulletDianJu::onInit() {
  EntityBullet::onInit();
  Hero* h = ringHero(*this);
  // The hero's range widens the ring; without a hero the factor is 1.
  atkRadius = bulletData.param1 * (h ? h->rangeValue : 1);
}

void BulletDianJu::resetDianJu(int count) {
  // Needs atkRadius from onInit. The speed is divided by 2 pi, so a speed of 6.28 is passed on as
  // about 1.
  if (auto* anim = dianjuAnim.get())
    anim->init(count, atkRadius, getMoveSpeed() / std::numbers::pi_v<float> * 0.5f);
  resetCollider();
}

void BulletDianJu::updateMove(float dt) {
  auto* anim = dianjuAnim.get();
  if (!anim) return;
  Hero* h = ringHero(*this);
  // While the hero stands still, time for the ring is scaled by dianju_speed_rate; without a hero
  // it runs at the normal rate.
  anim->updatePosition(h && !h->isMoving ? dt * db::game_cnf::dianju_speed_rate : dt);
}

// ---- BulletHeiDong ----

void BulletHeiDong::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  auto* view = gameObject.get();
  animCom = platform::Ptr<BulletHeiDongAnim>::from(view ? view->getComponent<BulletHeiDongAnim>() : nullptr);
}

void BulletHeiDong::resetDirection(platform::Vector2 dir) {
  EntityBullet::resetDirection(dir);
  auto* anim = animCom.get();
  if (!anim) return;
  // The move speed serves as a distance here: with a unit direction and a speed of 5, the field
  // travels 5 units over its remaining life.
  const platform::Vector2 dest = bornPosition() + dir * getMoveSpeed();
  auto* t = transform();
  anim->startRun({dest.x, dest.y, t ? t->position().z : 0}, curLeftLifeTime);
}

void BulletHeiDong::attackRole(EntityRole* role) {
  // A param1 of zero or less switches off the shrinking as well as the pull.
  if (!role || role->isDead || isDead || bulletData.param1 <= 0) return;
  if (role->roleDb && role->roleDb->bImmunity) return;
  // Pushes the role towards the centre with the same strength at any distance: from (3, 4) to a
  // field at the origin, a param1 of 2 gives (-1.2, -1.6). The base attackRole is not called, so
  // the pull and the shrink are the whole hit.
  role->addRepel((position() - role->position()).normalized() * bulletData.param1, false);
  if (role->smallBuff) role->smallBuff->start();
}
