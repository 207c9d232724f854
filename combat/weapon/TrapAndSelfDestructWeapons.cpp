/*
 * These shots act through the attacker, triggering a tower or blowing up a monster, and do nothing
 * further when it is of another type.
 */
#include "combat/weapon/TrapAndSelfDestructWeapons.h"

#include "battle/actors/Monster.h"
#include "battle/entity/EntityTower.h"
#include "framework/data/RoleTables.h"

void WeaponTrapTrigger::shot() {
  auto* tower = dynamic_cast<EntityTower*>(attacker());
  if (tower && tower->trigger()) tower->onShot(this, nullptr);
}

void WeaponMonBoom::init() {
  EntityWeapon::init();
  // Unscaled: the charge waits the row's interval whatever the monster's cool-down factor.
  leftShotTime = weaponDb ? weaponDb->shotDelta : 0;
}

void WeaponMonBoom::unuse() {
  EntityWeapon::unuse();
  // Set after the base call, so this wait is the one that remains for the next use.
  leftShotTime = weaponDb ? weaponDb->shotDelta : 0;
}

void WeaponMonBoom::shot() {
  EntityWeapon::shot();
  if (auto* monster = dynamic_cast<Monster*>(attacker())) monster->boom();
}
