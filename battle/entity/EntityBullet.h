// A bullet of the battle, made by the controller's bullet factory: its data filled from its row or
// from the firing shooter's template, its shooter and its attacker. What shooters and roles call
// is here (data, placement, target or direction, start, end); the flight, contacts, hits and the
// bullets a bullet spawns come with the bullets, whose kinds derive from this class.
#pragma once

#include <memory>
#include <string>

#include "battle/entity/DataBullet.h"
#include "battle/entity/DataShooter.h"
#include "battle/entity/EntityShooter.h"

namespace db_d {
struct bullet_db;
}

class EntityBullet : public EntityShooter {
 public:
  // The pool key.
  std::string bulletId;
  // The shooter's currentUpFlag when the bullet was made.
  int shooterUpFlag = 0;
  DataBullet bulletData;
  std::shared_ptr<db_d::bullet_db> bulletDb;
  // The weapon or role that fired it; null when missing or recycled.
  EntityShooter* shooter() const;
  void setShooter(EntityShooter* s);
  EntityRole* targetRole() const;
  platform::Vector2 direction;
  float curLeftLifeTime = 0;
  int curLifeCount = 0;
  WeaponShotDir shotDir = WeaponShotDir::Target;

  // First use: the row of the pool key, its data, its view.
  void init() override;
  void unuse() override;
  // Fills the data by mode (BulletDataResetMode) from `data`, which becomes the template.
  virtual void resetData(const DataBullet& data, int mode);
  // After the factory made it.
  virtual void onInit() {}
  // After its creator placed and aimed it.
  virtual void start() {}
  virtual void setTarget(EntityRole* role);
  virtual void resetDirection(platform::Vector2 dir);
  // Ends the bullet: the bullet list takes it out on its next pass.
  virtual void dead();

 private:
  mutable ReuseInst<EntityShooter> shooter_;
  mutable ReuseInst<EntityRole> targetRole_;
};
