/*
 * Fills the game manager's two creator tables, which turn a class id into a weapon or bullet
 * object. Both functions work in the same order: a loop first gives each id in the range a plain
 * base class, then single calls replace the entries that have a class of their own. An id without
 * such a call therefore still creates a working plain object. Weapon and bullet ids are separate
 * numberings, so the same number in both tables does not make a pair.
 */
#include "combat/weapon/WeaponKinds.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/bullet/AreaBullets.h"
#include "combat/bullet/BeamBullets.h"
#include "combat/bullet/CirclingAndReturningBullets.h"
#include "combat/bullet/FlameBullets.h"
#include "combat/bullet/FlightPathBullets.h"
#include "combat/bullet/ScreenStarBullets.h"
#include "combat/weapon/AimedVolleyWeapons.h"
#include "combat/weapon/CompanionWeapons.h"
#include "combat/weapon/LastingWeapons.h"
#include "combat/weapon/PlacedVolleyWeapons.h"
#include "combat/weapon/TrapAndSelfDestructWeapons.h"

namespace WeaponKinds {

// The loop has to come first, since run later it would put the plain class back over the special
// ones. Id 0 has no call of its own below and stays a plain EntityWeapon.
void registerWeaponKinds() {
  // The plain class until a kind's own class is written; the kinds replace their entries below.
  for (int classId = 0; classId < kWeaponKindCount; ++classId)
    GameManager::registerWeaponCreator(classId, GameManager::createWeaponCreator<EntityWeapon>());
  GameManager::registerWeaponCreator(1, GameManager::createWeaponCreator<WeaponFuTou>());
  GameManager::registerWeaponCreator(2, GameManager::createWeaponCreator<WeaponFuTouSuper>());
  GameManager::registerWeaponCreator(3, GameManager::createWeaponCreator<WeaponBianZi>());
  GameManager::registerWeaponCreator(4, GameManager::createWeaponCreator<WeaponMoFa>());
  GameManager::registerWeaponCreator(5, GameManager::createWeaponCreator<WeaponShengShui>());
  GameManager::registerWeaponCreator(6, GameManager::createWeaponCreator<WeaponShengShuiSuper>());
  // This weapon sets the starting angle on two bullet classes, those registered as bullet ids 4
  // and 15; other bullets get no angle from it.
  GameManager::registerWeaponCreator(7, GameManager::createWeaponCreator<WeaponShengJing>());
  GameManager::registerWeaponCreator(8, GameManager::createWeaponCreator<WeaponShanDian>());
  GameManager::registerWeaponCreator(9, GameManager::createWeaponCreator<WeaponGeZi>());
  GameManager::registerWeaponCreator(10, GameManager::createWeaponCreator<WeaponGeZiSuper>());
  GameManager::registerWeaponCreator(11, GameManager::createWeaponCreator<WeaponFeiDao>());
  // A super form does not always follow its basic form: here the super one is 12 and the basic one
  // 14, so an id cannot be worked out from its neighbour.
  GameManager::registerWeaponCreator(12, GameManager::createWeaponCreator<WeaponDianQiuSuper>());
  GameManager::registerWeaponCreator(13, GameManager::createWeaponCreator<WeaponFuWenZhuiZong>());
  GameManager::registerWeaponCreator(14, GameManager::createWeaponCreator<WeaponDianQiu>());
  // Weapons of monsters and traps, here and at id 23, share the numbering with the hero's weapons.
  GameManager::registerWeaponCreator(15, GameManager::createWeaponCreator<WeaponMonBoom>());
  GameManager::registerWeaponCreator(16, GameManager::createWeaponCreator<WeaponJianZhen>());
  GameManager::registerWeaponCreator(17, GameManager::createWeaponCreator<WeaponFeiJian>());
  GameManager::registerWeaponCreator(18, GameManager::createWeaponCreator<WeaponYunShi>());
  GameManager::registerWeaponCreator(19, GameManager::createWeaponCreator<WeaponHuoLong>());
  // Expects the bullet class registered as bullet id 13; with another one it logs the mismatch and
  // makes no ring.
  GameManager::registerWeaponCreator(20, GameManager::createWeaponCreator<WeaponDianJu>());
  GameManager::registerWeaponCreator(21, GameManager::createWeaponCreator<WeaponDaoGuang>());
  // Its chain needs the bullet class registered as bullet id 21; other bullets are still fired,
  // but without the chain.
  GameManager::registerWeaponCreator(22, GameManager::createWeaponCreator<WeaponRaySuper>());
  GameManager::registerWeaponCreator(23, GameManager::createWeaponCreator<WeaponTrapTrigger>());
}

void registerBulletKinds() {
  // This range includes its last id, while the weapon loop stops before its count. A new bullet
  // kind beyond the range needs kLastBulletKind raised if its id is to have the plain fallback
  // too.
  for (int classId = kFirstBulletKind; classId <= kLastBulletKind; ++classId)
    GameManager::registerBulletCreator(classId, GameManager::createCreator<EntityBullet>());
  GameManager::registerBulletCreator(1, GameManager::createCreator<BulletFuTou>());
  GameManager::registerBulletCreator(2, GameManager::createCreator<BulletShengShuiSuper>());
  GameManager::registerBulletCreator(3, GameManager::createCreator<BulletWuMangXing>());
  GameManager::registerBulletCreator(4, GameManager::createCreator<BulletShengJing>());
  GameManager::registerBulletCreator(5, GameManager::createCreator<BulletDaSuan>());
  GameManager::registerBulletCreator(6, GameManager::createCreator<BulletShiZiJia>());
  GameManager::registerBulletCreator(7, GameManager::createCreator<BulletShiZiJiaSuper>());
  GameManager::registerBulletCreator(8, GameManager::createCreator<BulletGeZi>());
  GameManager::registerBulletCreator(9, GameManager::createCreator<BulletGuTou>());
  GameManager::registerBulletCreator(10, GameManager::createCreator<BulletFuWenZhuiZong>());
  GameManager::registerBulletCreator(11, GameManager::createCreator<BulletWuMangXingSuper>());
  GameManager::registerBulletCreator(12, GameManager::createCreator<BulletHuoLong>());
  GameManager::registerBulletCreator(13, GameManager::createCreator<BulletDianJu>());
  GameManager::registerBulletCreator(14, GameManager::createCreator<BulletHeiDong>());
  GameManager::registerBulletCreator(15, GameManager::createCreator<BulletShengJingRot>());
  GameManager::registerBulletCreator(16, GameManager::createCreator<BulletPenHuo>());
  GameManager::registerBulletCreator(17, GameManager::createCreator<BulletDaoGuang>());
  // Out of numerical order without effect, because each id gets just one call after the loop.
  GameManager::registerBulletCreator(20, GameManager::createCreator<BulletDaoGuangSuper>());
  GameManager::registerBulletCreator(18, GameManager::createCreator<BulletPenHuoSuper>());
  GameManager::registerBulletCreator(19, GameManager::createCreator<BulletRay>());
  GameManager::registerBulletCreator(21, GameManager::createCreator<BulletRaySuper>());
  GameManager::registerBulletCreator(22, GameManager::createCreator<BulletHeal>());
}

}  // namespace WeaponKinds
