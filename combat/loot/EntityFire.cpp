/*
 * Runs a loot crate as a Monster without movement: the first hurt calls dead(), and entering the
 * dead state plays the break animation once and drops the loot.
 */
#include "combat/loot/EntityFire.h"

#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/render/SpriteRenderer.h"

void EntityFire::init() {
  Monster::init();
  setMoveType(static_cast<int>(SkillStruct::MonsterMoveType::None));
}

void EntityFire::Update(float dt) { EntityBase::Update(dt); }

void EntityFire::updateSortOrder() {
  if (!bUpdateOrder) return;
  auto* player = animPlayer.get();
  auto* r = player ? player->render.get() : nullptr;
  if (!r) return;
  // Cleared only once a renderer was found; until then each call tries again.
  bUpdateOrder = false;
  r->setSortingOrder(kSortOrder);
}

float EntityFire::hurt(float, int, int) {
  if (!isDead) dead();
  return 0;
}

void EntityFire::addRepel(platform::Vector2, bool) {}
void EntityFire::setRepelState(platform::Vector2) {}

void EntityFire::updateAlive(float) {}

void EntityFire::enterDead(const std::any&) {
  leftDeadTime = 0;
  if (auto* player = animPlayer.get()) player->play("dead", false);
  dropItem();
}
