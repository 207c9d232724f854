// A weapon as a role holds it: a shooter acting for its owner, keyed by its weapon id. Weapons are
// made through the controller's weapon factory (GameManager::weaponCreateFuns); the weapon kinds of
// the combat content derive from this class and fill their shot data from weapon_db.
#pragma once

#include <memory>
#include <string>

#include "battle/entity/EntityShooter.h"

namespace db_d {
struct weapon_db;
}

class EntityWeapon : public EntityShooter {
 public:
  // The pool key.
  std::string weaponId;
  std::shared_ptr<db_d::weapon_db> weaponDb;

  // First use: the id and row of the pool key.
  void init() override;
};
