#include "combat/bullet/AreaBullets.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityRole.h"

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
