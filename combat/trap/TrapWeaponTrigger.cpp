/*
 * Ties contact recording to the weapon's shots: trigger drops dead or vanished contacts, collects
 * the living monsters and then acts on them, while a step onto an armed trap fires at once and
 * restarts the weapon's interval.
 */
#include "combat/trap/TrapWeaponTrigger.h"

#include <vector>

#include "battle/actors/Monster.h"
#include "battle/entity/EntityWeapon.h"
#include "framework/data/RoleTables.h"

void TrapWeaponTrigger::init() {
  propertyTag = 1;
  shooterData = std::make_shared<DataShooter>();
  TrapBase::init();
  shooterData->shotDelta = roleDb ? roleDb->atkDelta : 0;
}

void TrapWeaponTrigger::OnEntityLoaded() {
  TrapBase::OnEntityLoaded();
  // A view loaded again keeps the one weapon.
  if (!weapon) weapon = addWeapon(getWeaopnId());
}

void TrapWeaponTrigger::initPhy() { initTrigger(); }

void TrapWeaponTrigger::onTriggerEnter(platform::physics::Collider2D* other) {
  TrapBase::onTriggerEnter(other);
  if (!bTriggerImm || !weapon) return;
  // Cleared before the shot: if the shot reaches trigger and finds no living monster, the trap is
  // armed again, and clearing later would lose that.
  bTriggerImm = false;
  weapon->leftShotTime = getShotDelta();
  ++weapon->totalShotCount;
  weapon->shot();
}

bool TrapWeaponTrigger::trigger() {
  std::vector<std::shared_ptr<Monster>> on;
  for (auto it = collisionMap.begin(); it != collisionMap.end();) {
    auto role = it->second.inst();
    // Who died or left the battle on the trap is no longer on it.
    if (!role || role->isDead) {
      it = collisionMap.erase(it);
      continue;
    }
    // Monsters are collected before any is acted on, so an effect that changes collisionMap cannot
    // disturb this loop.
    if (auto m = std::dynamic_pointer_cast<Monster>(role)) on.push_back(std::move(m));
    ++it;
  }
  if (on.empty()) {
    bTriggerImm = true;
    return false;
  }
  for (auto& m : on) triggerMonster(*m);
  return true;
}
