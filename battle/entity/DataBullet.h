// The run-time parameters of one bullet, and on a shooter the template its bullets copy: filled
// from bullet_db (resetFromDb), copied from a template (copyFrom) or given the template's damage
// type and link mask (copyAtkFrom). Skills write the template fields of weapons.
#pragma once

#include <string>

#include "framework/core/SkillStructEnums.h"

// How a bullet's data is filled from the data handed to the bullet factory.
enum class BulletDataResetMode : int {
  FromDb_AtkExtends = 0,  // the row, then the handed damage type and link mask
  FromTemplate = 1,       // a copy of the handed data
  FromDb = 2,             // the row only
};

struct DataBullet {
  std::string bulletId;
  // 1 ball, 2 laser (the laser movement), 3 shell, 4 light ball, 5 splitting ball.
  int type = 1;
  float moveSpeed = 0;
  float bulletScale = 1;
  SkillStruct::DamageType damageType = SkillStruct::DamageType::普通;
  // Above 0 after a reset: a cyclic (area) bullet.
  float atkDeltaTime = 1;
  bool bStayOnRole = false;
  bool bTrack = false;
  bool bThrough = false;
  bool bTanShe = false;
  bool bFenLie = false;
  bool bBoom = false;
  float randomBornRadius = 0;
  float param1 = 0;
  bool bZiFenLie = false;
  float ziFenLieDeltaTime = 0;
  bool bFenLieLinkParent = false;
  // Bit n set: linking works for damage type n.
  int linkDamageTypeMask = 0;
  float fenLieLinkDeltaTime = 0;
  std::string linkBulletId;
  std::string boomBulletId;
  int lifeCount = 0;
  float lifeTime = 0;
  float repelForce = 0;
  float frozenRate = 0;

  // From the bullet_db row of the id (a missing row changes only the id and the resets).
  void resetFromDb(const std::string& id);
  // Every field but boomBulletId (kept) and bBoom (cleared).
  void copyFrom(const DataBullet& from);
  void copyAtkFrom(const DataBullet& from);
  bool isLinkable() const;
};
