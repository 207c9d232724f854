// Weapons that put their bullets at chosen points instead of aiming them: holy-water pools on a
// ring around the hero, lightning on monsters on screen, swords dropped near the hero and meteors
// on a grid around it. Each shot queues one delayed record per bullet on the shooter's list (a
// full list ends the shot without a report); the release places the bullet.
#pragma once

#include <unordered_set>
#include <vector>

#include "battle/entity/EntityWeapon.h"

// Pools on a ring around where the hero stood at the shot, stepping clockwise; few bullets
// scatter outwards and step wider.
class WeaponShengShui : public EntityWeapon {
 public:
  // Centre of the ring.
  platform::Vector2 startPos;
  // Angle of the next pool, degrees.
  float startDeg = 0;
  // Scatter of the current shot: 0.5 for one bullet, 0 from six on.
  float ranSeed = 0;

  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// A whole ring worked out at the shot: every pool falls where the hero stood then.
class WeaponShengShuiSuper : public EntityWeapon {
 public:
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;

 private:
  // The ring points of the queued records, by record index.
  std::vector<platform::Vector2> points_;
};

// Strikes random monsters on screen, each at most once a shot; spare bullets stay at the shot
// point.
class WeaponShanDian : public EntityWeapon {
 public:
  std::unordered_set<EntityRole*> attackTargets;

  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// Swords dropped anywhere in a disc around the hero, each view turned a little.
class WeaponJianZhen : public EntityWeapon {
 public:
  static constexpr float kMaxViewTurn = 30;

  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};

// Meteors on a 7 x 5 grid of 1.5-unit cells around the hero, the cells shuffled every shot.
class WeaponYunShi : public EntityWeapon {
 public:
  static constexpr float kCell = 1.5f;
  static constexpr float kCellScatter = 0.5f;
  // Shared by every meteor weapon; rebuilt in ascending order whenever one is made.
  static inline std::vector<int> randomListX;
  static inline std::vector<int> randomListY;

  void init() override;
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
};
