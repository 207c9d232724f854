// The entity that fires bullets, base of roles, bullets and weapons: a shot timer, the fan shot
// aimed at the nearest enemies and the spread shot around an aim direction, a queue of delayed
// shots that weapon kinds fill, the damage of each bullet id cached over the damage modifiers, and
// the statistics the result screens show.
//
// Every shooter acts for a role, its attacker (a role is its own; a weapon's is its owner; a
// bullet's is the attacker of the shooter that fired it). The role-wide factors countValue,
// cdValue, powerValue, bulletSpeedValue and timeValue are always read on the attacker.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/entity/DamageCalculator.h"
#include "battle/entity/DataBullet.h"
#include "battle/entity/DataShooter.h"
#include "battle/entity/EntityBase.h"
#include "framework/core/Pool.h"
#include "framework/core/ValueIterators.h"

class EntityBullet;
class EntityRole;

// One queued shot; records come from EntityShooter::pool() under kInfoPoolKey.
struct BulletInfo {
  float leftTime = 0;
  // Flight direction.
  platform::Vector2 vec2;
  // Free for the weapon kind that queued it (shot index, position slot).
  int idx = 0;
};

class EntityShooter : public EntityBase {
 public:
  static constexpr const char* kInfoPoolKey = "info";
  static constexpr const char* kMissingBaseAtk = "理论上不存在没有初始化的子弹，除非是技能添加的:";
  // Degrees between the bullets of a fan.
  static constexpr float kFanStep = 15;

  // Whose factors the shots read and who is credited; null when missing or recycled.
  EntityRole* attacker() const;
  void setAttacker(EntityRole* role);

  // While null the shooter never fires.
  std::shared_ptr<DataShooter> shooterData;
  DataBullet bulletTemplateData;
  float leftShotTime = 0;
  // Scratch list of the target queries; valid only until the next query.
  std::vector<EntityRole*> shotTargets;
  bool isShotEnable = false;
  DamageCalculator damageCalculator;
  std::unordered_map<std::string, float> bulletDamageCache;
  std::unordered_map<std::string, float> bulletBaseAtk;
  float healFromAttackRate = 0;
  float healWhenKill = 0;
  std::vector<std::shared_ptr<BulletInfo>> bulletList;
  int currentUpFlag = 0;
  float totalTime = 0;
  double totalDamage = 0;
  int totalShotCount = 0;
  int totalKillCount = 0;
  int countValue = 0;
  float cdValue = 1;
  ValueIterators powerValue{1};
  float bulletSpeedValue = 1;
  float timeValue = 1;
  // DamageTag bits.
  int damageTag = 0;

  // The class-wide pool of queued-shot records.
  static Pool& pool();
  static std::shared_ptr<BulletInfo> newBulletInfo();

  void reuse() override;
  void unuse() override;
  void dispose() override;
  // The entity update, then the shot timer and the queue.
  void Update(float dt) override;

  float getShotDelta() const;
  // The share of the interval still to wait; 0 for a zero interval.
  float getShotPercent() const;
  float getTotalTime() const;
  int getBulletCount() const;
  // False only when aiming at a target finds none (dir is then the attacker's facing).
  bool getShotDir(platform::Vector2& dir);
  virtual void shot();
  virtual void shotNoTarget();
  virtual void onBulletCreate(BulletInfo& info, EntityBullet& bullet);
  virtual void onBulletCreateFinish() {}
  // One hit's damage of the bullet id: cached; a missing base is taken from bullet_db (warned).
  float getBulletDamage(const std::string& bulletId);
  // Recomputes every cached damage that has a base.
  virtual void updateAllBulletDamage();

 protected:
  // The fan shot.
  void shotTarget();
  void updateBulletList(float dt);
  // A bullet of the template (FromTemplate) from the battle's factory at the shot point, not yet
  // started; `spread` also lets a stay-on-role bullet stay on the shot point and shows or hides
  // it by bulletVisible. The kinds that make their own bullets use this one.
  std::shared_ptr<EntityBullet> makeBullet(bool spread);

 private:
  float computeDamage(float base) const;

  mutable ReuseInst<EntityRole> attacker_;
};
