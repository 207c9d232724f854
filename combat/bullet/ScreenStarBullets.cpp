/*
 * Runs the star that covers the screen and the puddle that creeps after its attacker. When the
 * star starts, it pauses the battle under its own flag and arms a timer that ends in the virtual
 * onResume, which is where the super form adds its gem pull. The star's attackRole replaces the
 * base handling, so a hit either kills a role outright or does nothing. The puddle shares no state
 * with the star.
 */
#include "combat/bullet/ScreenStarBullets.h"

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityRole.h"
#include "battle/world/GameMap.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"
#include "platform/physics/Collider2D.h"

// ---- BulletWuMangXing ----

void BulletWuMangXing::setBornPosition(platform::Vector2) {
  EntityBullet::setBornPosition({GameMap::center.x, GameMap::center.y});
}

void BulletWuMangXing::setBornScale(float) {}

void BulletWuMangXing::OnEntityLoaded() {
  EntityBullet::OnEntityLoaded();
  if (collider2d.empty()) return;
  if (auto* box = dynamic_cast<platform::physics::BoxCollider2D*>(collider2d.front().get()))
    box->setSize(GameMap::screenSize);
}

void BulletWuMangXing::onInit() {
  EntityBullet::onInit();
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  if (Tools::randomEnable(bulletData.param1)) gm->clearAllVisibleExp();
  GameManager::pause(PauseFlag::wu_mang_xing);
  // Bound to the battle: a battle torn down first hears nothing, and the next one is not resumed.
  std::weak_ptr<EntityBase> self = weak_from_this();
  // The timer holds the star only weakly. If the star is gone when it fires, the flag is still
  // released, or the battle would stay paused. A remaining life of 2 gives a delay of 1.6.
  Timer::callLater(
      kPauseShare * curLeftLifeTime,
      [self] {
        if (auto star = std::dynamic_pointer_cast<BulletWuMangXing>(self.lock()))
          star->onResume();
        else
          GameManager::resume(PauseFlag::wu_mang_xing);
      },
      gm);
}

void BulletWuMangXing::onResume() { GameManager::resume(PauseFlag::wu_mang_xing); }

void BulletWuMangXing::attackRole(EntityRole* role) {
  if (role && !role->isDead && role->roleDb && role->roleDb->bKill) role->dead();
}

// ---- BulletWuMangXingSuper ----

void BulletWuMangXingSuper::onResume() {
  // The pause is lifted first; the pull follows 0.1 later and looks the manager up again when it
  // fires.
  BulletWuMangXing::onResume();
  if (GameManager* gm = GameManager::Inst)
    Timer::callLater(
        kPullDelay,
        [] {
          if (GameManager::Inst) GameManager::Inst->getAllVisibleExp();
        },
        gm);
}

// ---- BulletShengShuiSuper ----

void BulletShengShuiSuper::updateFlyMove(float dt) {
  if (collider2d.empty()) return;
  auto* first = collider2d.front().get();
  if (!first || !first->isActiveAndEnabled()) return;
  // A puddle whose attacker is gone or dead stays where it is.
  EntityRole* a = attacker();
  if (!a || a->isDead) return;
  const platform::Vector2 to = a->position() - position();
  // On top of the attacker there is no direction to normalize, so the puddle keeps its old one and
  // waits.
  if (to.sqrMagnitude() <= 0) return;
  direction = to.normalized();
  moveDirection(dt);
}
