/*
 * Fills bullet data from its table row or from another bullet's data, and tells whether linking
 * works for the current damage type.
 */
#include "battle/entity/DataBullet.h"

#include "framework/data/db.h"

void DataBullet::resetFromDb(const std::string& id) {
  bulletId = id;
  // Rows do not carry these switches, so they are cleared here, or a reused bullet would keep
  // those of its last use.
  bTanShe = bFenLie = bBoom = bZiFenLie = bFenLieLinkParent = false;
  damageType = SkillStruct::DamageType::普通;
  linkDamageTypeMask = 0;
  bulletScale = 1;
  ziFenLieDeltaTime = fenLieLinkDeltaTime = frozenRate = 0;
  auto row = db::get_bullet_db_map().get(id);
  if (!row) return;
  type = row->type;
  bTrack = row->bTrack;
  bThrough = row->bThrough;
  moveSpeed = row->speed;
  randomBornRadius = row->rndBornRadius;
  param1 = row->param1;
  linkBulletId = row->linkBulletId;
  boomBulletId = row->boomBulletId;
  atkDeltaTime = row->atkDeltaTime;
  bStayOnRole = row->bStayOnRole;
  lifeCount = row->lifeCount;
  lifeTime = row->lifeTime;
  repelForce = row->repelForce;
}

void DataBullet::copyFrom(const DataBullet& from) {
  // Saved first, because the whole-struct assignment overwrites it.
  const std::string ownBoom = boomBulletId;
  *this = from;
  boomBulletId = ownBoom;
  bBoom = false;
}

void DataBullet::copyAtkFrom(const DataBullet& from) {
  damageType = from.damageType;
  linkDamageTypeMask = from.linkDamageTypeMask;
}

bool DataBullet::isLinkable() const {
  // Damage type 3 tests bit 3, so a mask of 8 allows it. The remainder keeps the shift below 32.
  const int bit = static_cast<int>(damageType) % 32;
  return (linkDamageTypeMask >> bit) & 1;
}
