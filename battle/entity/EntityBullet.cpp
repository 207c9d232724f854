#include "battle/entity/EntityBullet.h"

#include "battle/entity/EntityRole.h"
#include "framework/data/db.h"

void EntityBullet::init() {
  EntityShooter::init();
  bulletId = poolKey.value_or("");
  bulletDb = db::get_bullet_db_map().get(bulletId);
  bulletData = DataBullet{};
  bulletData.resetFromDb(bulletId);
  LoadView(bulletDb ? bulletDb->prefab : "");
}

void EntityBullet::unuse() {
  EntityShooter::unuse();
  shooter_ = {};
  targetRole_ = {};
}

EntityShooter* EntityBullet::shooter() const { return shooter_.inst().get(); }
EntityRole* EntityBullet::targetRole() const { return targetRole_.inst().get(); }

void EntityBullet::setShooter(EntityShooter* s) {
  if (s)
    shooter_.setInst(std::static_pointer_cast<EntityShooter>(s->shared_from_this()));
  else
    shooter_ = {};
}

void EntityBullet::resetData(const DataBullet& data, int mode) {
  bulletTemplateData = data;
  switch (static_cast<BulletDataResetMode>(mode)) {
    case BulletDataResetMode::FromTemplate:
      bulletData.copyFrom(data);
      break;
    case BulletDataResetMode::FromDb_AtkExtends:
      bulletData.resetFromDb(bulletId);
      bulletData.copyAtkFrom(data);
      break;
    default:
      bulletData.resetFromDb(bulletId);
      break;
  }
  EntityRole* a = attacker();
  if (!(bulletDb && bulletDb->bIgnoreTime) && a) bulletData.lifeTime *= a->timeValue;
  curLeftLifeTime = bulletData.lifeTime;
  curLifeCount = bulletData.lifeCount;
}

void EntityBullet::setTarget(EntityRole* role) {
  if (role)
    targetRole_.setInst(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
  else
    targetRole_ = {};
}

void EntityBullet::resetDirection(platform::Vector2 dir) { direction = dir; }

void EntityBullet::dead() {
  isDead = true;
  setAutoRemove(true);
  if (bulletData.bStayOnRole) {
    if (EntityRole* a = attacker()) a->removeStayBullet(*this);
    setParent(nullptr);
  }
}
