// A weapon as a role holds it: a shooter acting for its owner, keyed by its weapon id, its shot
// data and bullet template filled from its weapon_db row with the permanent weapon level applied
// (bullet size, a damage factor for every type, the shot interval unless the row ignores cool-
// down). Weapons are made through the controller's weapon factory (GameManager::weaponCreateFuns);
// the weapon kinds of the combat content derive from this class and change how a shot is made.
//
// Lifetime: roles dispose their weapons (none goes back to the pool "weapon"); a bullet still in
// flight holds its weapon, so it keeps the weapon's damage and upgrade flag after the disposal.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "battle/entity/EntityShooter.h"

namespace db_d {
struct weapon_db;
}

class EntityWeapon : public EntityShooter {
 public:
  // The pool key.
  std::string weaponId;
  // Null only for an id without a row (the role's addWeapon builds no such weapon).
  std::shared_ptr<db_d::weapon_db> weaponDb;

  // First use: the id and row of the pool key, the shot data (resetWeapon), then the view.
  void init() override;
  void reuse() override;
  // Back to the row's state: the damage operations of the old life are dropped.
  void unuse() override;
  void dispose() override;
  // The view sits at its born position under the owning role's view.
  void OnEntityLoaded() override;

  // Shot data from the row, the bullet template and base attacks, then the permanent level.
  virtual void resetWeapon();
  // The row's atk for the bullet id and for every bullet its chain can spawn (next, boom, split).
  // A chain stops at an id it already visited and at an id without a row.
  void resetBulletBaseAtk(const std::string& bulletId);
  const std::string& getId() const { return weaponId; }
  // A new upgrade generation: cyclic bullets of the old one end at their next cycle step.
  virtual void onWeaponUp();

 private:
  void resetBulletBaseAtk(const std::string& bulletId, std::unordered_set<std::string>& visited);
};
