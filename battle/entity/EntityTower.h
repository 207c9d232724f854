// Every building that is not a wall: build spots, plain towers, vehicle bases and, through the
// combat content's subclasses, custom towers, the dead mode's core, support towers and traps. The
// class of a role is chosen by its role_db.classId (the tower creator table, TowerClassId).
#pragma once

#include <functional>

#include "battle/entity/EntityBuilding.h"

class EntityTower : public EntityBuilding {
 public:
  static constexpr const char* kLevelAnim = "level1";

  // The building's, then the owned permanent tower-attack upgrades on the weapons.
  void init() override;
  void enterNormal(const std::any& data) override;
  void enterDead(const std::any& data) override;
  // Vehicle bases open their vehicle or the build menu, build spots the build menu, the rest
  // their own upgrade.
  void onClick() override;
  // `func` for every live, loaded monster, with whether it stands within effectRadius.
  void foreachMonster(const std::function<void(EntityRole& monster, bool inEffectRadius)>& func);
  // Turns a tower built under the hero to its configured facing (role_db.towerDir).
  virtual void initTowerDir();
  // A trap's weapon timer ran out: act on what stands in the trap. True when it did, which counts
  // as the trap's shot; false (nothing inside, or no trap) reports nothing.
  virtual bool trigger() { return false; }
};
