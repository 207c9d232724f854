#include "combat/bullet/AreaBullets.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/core/Log.h"
#include "platform/scene/Transform.h"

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
  for (auto& role : triggered.snapshot()) {
    if (isDead) break;
    EntityRole* r = role.get();
    auto it = atkTime.find(r);
    const bool fresh = it == atkTime.end() || it->second.objectId != r->objectId;
    if (!fresh && t <= it->second.time) continue;
    // Read first: the hit may kill the role and hand it back to its pool.
    const int id = r->objectId;
    attackRole(r);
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
  outTime = 4 / f;
  stopTime = 2 / f;
  intTime = 8 / f;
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
  t->setLocalScale({s, dir.x <= 0 ? -s : s, 1});
}
