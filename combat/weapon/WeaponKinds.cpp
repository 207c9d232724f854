#include "combat/weapon/WeaponKinds.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/bullet/FlightPathBullets.h"
#include "combat/weapon/AimedVolleyWeapons.h"
#include "combat/weapon/TrapAndSelfDestructWeapons.h"

namespace WeaponKinds {

void registerWeaponKinds() {
  // The plain class until a kind's own class is written; the kinds replace their entries below.
  for (int classId = 0; classId < kWeaponKindCount; ++classId)
    GameManager::registerWeaponCreator(classId, GameManager::createWeaponCreator<EntityWeapon>());
  GameManager::registerWeaponCreator(1, GameManager::createWeaponCreator<WeaponFuTou>());
  GameManager::registerWeaponCreator(2, GameManager::createWeaponCreator<WeaponFuTouSuper>());
  GameManager::registerWeaponCreator(3, GameManager::createWeaponCreator<WeaponBianZi>());
  GameManager::registerWeaponCreator(4, GameManager::createWeaponCreator<WeaponMoFa>());
  GameManager::registerWeaponCreator(11, GameManager::createWeaponCreator<WeaponFeiDao>());
  GameManager::registerWeaponCreator(12, GameManager::createWeaponCreator<WeaponDianQiuSuper>());
  GameManager::registerWeaponCreator(13, GameManager::createWeaponCreator<WeaponFuWenZhuiZong>());
  GameManager::registerWeaponCreator(14, GameManager::createWeaponCreator<WeaponDianQiu>());
  GameManager::registerWeaponCreator(15, GameManager::createWeaponCreator<WeaponMonBoom>());
  GameManager::registerWeaponCreator(23, GameManager::createWeaponCreator<WeaponTrapTrigger>());
}

void registerBulletKinds() {
  for (int classId = kFirstBulletKind; classId <= kLastBulletKind; ++classId)
    GameManager::registerBulletCreator(classId, GameManager::createCreator<EntityBullet>());
  GameManager::registerBulletCreator(1, GameManager::createCreator<BulletFuTou>());
  GameManager::registerBulletCreator(8, GameManager::createCreator<BulletGeZi>());
  GameManager::registerBulletCreator(9, GameManager::createCreator<BulletGuTou>());
  GameManager::registerBulletCreator(10, GameManager::createCreator<BulletFuWenZhuiZong>());
  GameManager::registerBulletCreator(12, GameManager::createCreator<BulletHuoLong>());
  GameManager::registerBulletCreator(22, GameManager::createCreator<BulletHeal>());
}

}  // namespace WeaponKinds
