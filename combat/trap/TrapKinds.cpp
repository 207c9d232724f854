/*
 * Gives three traps their effect on monsters and registers a creator for each of six trap class
 * ids. The spring acts from the weapon-driven trigger of its base, the oil patch walks the
 * recorded contacts on each attack update, and the hole acts straight from the physics callback.
 */
#include "combat/trap/TrapKinds.h"

#include <vector>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/tower/TowerClassId.h"
#include "combat/trap/TrapFloat.h"
#include "combat/trap/TrapObs.h"
#include "framework/data/RoleTables.h"

// ---- TrapTanShe ---------------------------------------------------------------------------------

const char* TrapTanShe::directionAnim(int towerDir, platform::Vector2 facing) {
  // With towerDir 1 the vertical looks need facing.x to be exactly 0: (0, 1) gives "up", any other
  // y gives "down", and (0.1, 1) already gives "right".
  if (towerDir == 1) {
    if (facing.x == 0) return facing.y == 1 ? "up" : "down";
    return facing.x > 0 ? "right" : "left";
  }
  if (towerDir == 0) return facing.x > 0 ? "right" : "left";
  return "";
}

bool TrapTanShe::trigger() {
  // The base acts on the monsters first, so the look plays only when at least one was there; an
  // empty trap just gets armed.
  const bool fired = TrapWeaponTrigger::trigger();
  if (!fired) return false;
  const char* anim = directionAnim(roleDb ? roleDb->towerDir : -1, lookFacing);
  if (auto* player = animPlayer.get(); player && *anim) player->play(anim, kIdleAnim, false);
  return true;
}

void TrapTanShe::triggerMonster(Monster& monster) {
  if (monster.roleDb && maskHas(propertyTag, monster.roleDb->repelGroup)) monster.setRepelState(lookFacing);
}

// ---- TrapOil ------------------------------------------------------------------------------------

void TrapOil::updateAttack() {
  // The keys are copied and each is looked up again, so neither the erase below nor a change to
  // the map while a buff starts can break the walk.
  std::vector<platform::GameObject*> keys;
  keys.reserve(collisionMap.size());
  for (auto& [k, v] : collisionMap) keys.push_back(k);
  for (auto* key : keys) {
    auto it = collisionMap.find(key);
    if (it == collisionMap.end()) continue;
    auto role = it->second.inst();
    if (!role || role->isDead) {
      collisionMap.erase(it);
      continue;
    }
    if (role->oilBuff) role->oilBuff->start();
  }
}

// ---- TrapHole -----------------------------------------------------------------------------------

void TrapHole::OnEntityLoaded() {
  TrapBase::OnEntityLoaded();
  fsm.setNextState(BuildingState::Normal);
}

void TrapHole::onTriggerEnter(platform::physics::Collider2D* other) {
  if (!other) return;
  auto entity = BehaviourScript::findEntity(other);
  if (auto* monster = dynamic_cast<Monster*>(entity.get())) monster->setFallState();
}

// ---- the creator table --------------------------------------------------------------------------

void TrapKinds::registerTrapKinds() {
  using namespace TowerClassId;
  GameManager::registerTowerCreator(TanShe, GameManager::createTowerCreator<TrapTanShe>());
  GameManager::registerTowerCreator(Oil, GameManager::createTowerCreator<TrapOil>());
  GameManager::registerTowerCreator(Obs, GameManager::createTowerCreator<TrapObs>());
  GameManager::registerTowerCreator(Float, GameManager::createTowerCreator<TrapFloat>());
  GameManager::registerTowerCreator(Hole, GameManager::createTowerCreator<TrapHole>());
  // The Trap id is served by the base class itself.
  GameManager::registerTowerCreator(Trap, GameManager::createTowerCreator<TrapBase>());
}
