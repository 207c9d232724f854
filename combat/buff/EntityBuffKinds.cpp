/*
 * Applies and undoes status effects on a role through the hooks of EntityBuff: onStart changes the
 * role, onStop puts it back and onTick does the repeated work. Movement is changed through scale
 * slots, where 0 stops the role and 1 restores it, and cold has a slot apart from the one that
 * stun and frozen use. Cold also leads to another effect by starting the role's own frozenBuff.
 * create picks the class for each kind.
 */
#include "combat/buff/EntityBuffKinds.h"

#include "battle/actors/MoveBase.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace {
constexpr int kNormalDamage = 1;
constexpr int kFireDamage = 4;
constexpr float kFrozenMass = 100000;
constexpr float kShrinkHpRate = 0.4f;

// A role without a mover (a building, a hero between views) keeps its speed.
void setSlot(EntityRole& role, int slot, float value) {
  if (role.mover) role.mover->setMoveScale(slot, value);
}

void setSpriteColor(EntityRole& role, const platform::Color& c) {
  if (auto* player = role.animPlayer.get())
    if (auto* r = player->render.get()) r->setColor(c);
}
}  // namespace

EntityBuffFire::EntityBuffFire(platform::GameObject* viewObject, EntityRole& role_) : EntityBuff(viewObject, role_) {
  onTick = [this](bool) {
    // The number shown is what hurt returns, which may differ from fireAtk.
    const float taken = role->hurt(role->fireAtk, kFireDamage, 0);
    role->addHurtNum(false, taken);
  };
}

void EntityBuffEle::onStart() {
  EntityBuff::onStart();
  setSlot(*role, MoveScaleValueId::BuffFrozen, 0);
}

void EntityBuffEle::onStop() {
  EntityBuff::onStop();
  setSlot(*role, MoveScaleValueId::BuffFrozen, 1);
}

EntityBuffCold::EntityBuffCold(platform::GameObject* viewObject, EntityRole& role_) : EntityBuff(viewObject, role_) {
  onTick = [this](bool) {
    // Adds up time tick by tick: with ticks of 0.5 s and a limit of 2 s, the fourth tick freezes
    // the role. The sum is cleared first, so the next freeze needs the full time again.
    coldTotalTime += deltaTime;
    if (coldTotalTime < db::game_cnf::cold_buff_frozen_time) return;
    coldTotalTime = 0;
    if (role->frozenBuff) role->frozenBuff->start();
  };
}

void EntityBuffCold::onStart() {
  EntityBuff::onStart();
  setSlot(*role, MoveScaleValueId::BuffCold, db::game_cnf::cold_buff_speed_rate);
}

void EntityBuffCold::onStop() {
  EntityBuff::onStop();
  // Cold that ends early loses its build-up.
  coldTotalTime = 0;
  setSlot(*role, MoveScaleValueId::BuffCold, 1);
}

bool EntityBuffFrozen::immune() const { return role->roleDb && role->roleDb->bImmunity; }

void EntityBuffFrozen::onStart() {
  EntityBuff::onStart();
  if (immune()) return;
  setSlot(*role, MoveScaleValueId::BuffFrozen, 0);
  if (auto* body = role->rigidBody.get()) body->setMass(kFrozenMass);
  setSpriteColor(*role, EntityRole::frozenColor);
}

void EntityBuffFrozen::onStop() {
  EntityBuff::onStop();
  // The same test as in onStart, so an immune role does not get a slot, mass and colour written
  // back that were never changed.
  if (immune()) return;
  setSlot(*role, MoveScaleValueId::BuffFrozen, 1);
  if (auto* body = role->rigidBody.get()) body->setMass(role->originMass);
  setSpriteColor(*role, role->originColor);
}

void EntityBuffSmall::onStart() {
  EntityBuff::onStart();
  baseScale = role->bornScale();
  shrunk_ = true;
  // A born scale of 1.5 becomes 0.9. The old value is kept in baseScale for onStop.
  role->setBornScale(smallScale * baseScale);
  // The share is of the current HP, not the maximum: a role at 50 is hit for 20.
  role->hurt(role->curHp() * kShrinkHpRate, kNormalDamage, 0);
}

void EntityBuffSmall::onStop() {
  EntityBuff::onStop();
  // A stop that finds the role unshrunk (every set-up stops all effects) leaves its scale alone.
  if (!shrunk_) return;
  shrunk_ = false;
  role->setBornScale(baseScale);
}

namespace EntityBuffKinds {
std::shared_ptr<EntityBuff> create(BuffKind kind, platform::GameObject* viewObject, EntityRole& role) {
  switch (kind) {
    case BuffKind::Fire:
      return std::make_shared<EntityBuffFire>(viewObject, role);
    case BuffKind::Ele:
      return std::make_shared<EntityBuffEle>(viewObject, role);
    case BuffKind::Cold:
      return std::make_shared<EntityBuffCold>(viewObject, role);
    case BuffKind::Frozen:
      return std::make_shared<EntityBuffFrozen>(viewObject, role);
    case BuffKind::Small:
      return std::make_shared<EntityBuffSmall>(viewObject, role);
    // Oil leaves the switch and gets the return below it, as would a value outside the enum.
    case BuffKind::Oil:
      break;
  }
  return std::make_shared<EntityBuffOil>(viewObject, role);
}
}  // namespace EntityBuffKinds
