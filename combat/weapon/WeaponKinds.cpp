#include "combat/weapon/WeaponKinds.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityWeapon.h"

namespace WeaponKinds {

void registerWeaponKinds() {
  // The kinds' own classes replace these entries as they are written.
  for (int classId = 0; classId < kWeaponKindCount; ++classId)
    GameManager::registerWeaponCreator(classId, GameManager::createWeaponCreator<EntityWeapon>());
}

void registerBulletKinds() {
  for (int classId = kFirstBulletKind; classId <= kLastBulletKind; ++classId)
    GameManager::registerBulletCreator(classId, GameManager::createCreator<EntityBullet>());
}

}  // namespace WeaponKinds
