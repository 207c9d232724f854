#include "battle/entity/EntityWeapon.h"

#include "framework/data/db.h"

void EntityWeapon::init() {
  EntityShooter::init();
  weaponId = poolKey.value_or("");
  weaponDb = db::get_weapon_db_map().get(weaponId);
}
