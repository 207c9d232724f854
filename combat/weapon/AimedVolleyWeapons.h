// Weapons that fire volleys from the role's shot point in directions worked out from their aim:
// axes, whip, magic bolts, knives, electric balls and runes. All but WeaponFuTouSuper queue their
// bullets on the shooter's delayed-shot list (one record per bullet) and aim or offset each one
// when the list releases it; WeaponFuTouSuper throws its axes one at a time on its own schedule.
#pragma once

#include "battle/entity/EntityWeapon.h"

// Axes in a fan around the aim, each side axe turned 1 to 5 extra degrees counter-clockwise.
class WeaponFuTou : public EntityWeapon {
 public:
  void shot() override;
};

// Axes all around, one every shotDeltaTime, each shotDeltaDeg further clockwise from straight up.
class WeaponFuTouSuper : public EntityWeapon {
 public:
  // Angle of the next axe, degrees.
  float deg = 0;
  // Axes still to throw in the current shot.
  int bulletCount = 0;
  // Seconds to the next axe.
  float leftDeltaTime = 0;

  // The shooter update, then the running sequence.
  void Update(float dt) override;
  // Restarts the sequence, even when the last one is still running.
  void shot() override;
};

// Whip strikes alternating right and left of the aim, stepping upwards.
class WeaponBianZi : public EntityWeapon {
 public:
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// Bolts at the point where the nearest enemy stood when the shot was made.
class WeaponMoFa : public EntityWeapon {
 public:
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// Knives one after another along the aim, scattered a little at birth.
class WeaponFeiDao : public EntityWeapon {
 public:
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// Electric balls evenly around the role from a start angle drawn per shot.
class WeaponDianQiuSuper : public EntityWeapon {
 public:
  void shot() override;
};

// Runes in a fan around the aim.
class WeaponFuWenZhuiZong : public EntityWeapon {
 public:
  void shot() override;
};

// Electric balls each aimed when it leaves, at whatever is nearest then.
class WeaponDianQiu : public EntityWeapon {
 public:
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};
