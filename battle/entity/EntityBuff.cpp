/*
 * Shows a role's status effect on a sprite-sheet view and, for the oil effect, changes the role's
 * move scale while it runs. The start and stop hooks switch the view on and off, and each tick
 * hands a running effect's view its drawing order. The oil effect extends the same two hooks,
 * calling the base first. Its tunable values are class-wide, and a registered reset hook restores
 * them.
 */
#include "battle/entity/EntityBuff.h"

#include "battle/actors/MoveBase.h"
#include "battle/entity/EntityRole.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/core/Frame.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace {
const int kResetHook = platform::registerResetHook("EntityBuffOil", [] { EntityBuffOil::reset(); });
}

EntityBuff::EntityBuff(platform::GameObject* viewObject, EntityRole& role) : role(&role) {
  if (!viewObject) return;
  view = platform::Ptr<SpriteSheetPlayer>::from(viewObject->getComponent<SpriteSheetPlayer>());
  viewObject->setActive(false);
}

void EntityBuff::updateTick(float dt, int order_) {
  EntityCycle::updateTick(dt);
  order = order_;
  if (!isStart) return;
  if (auto* v = view.get())
    if (auto* r = v->render.get()) r->setSortingOrder(order);
}

void EntityBuff::onStart() { showView(true); }
void EntityBuff::onStop() { showView(false); }

void EntityBuff::showView(bool show) {
  if (auto* v = view.get()) v->gameObject()->setActive(show);
}

void EntityBuffOil::reset() {
  oilSpeedScale = 0.5f;
  oilDuration = 1;
  oilDamageByFire = 1.1f;
}

void EntityBuffOil::start() {
  lifeCount = 4;
  // Read at start, so a later change of oilDuration leaves this value alone: 1 s gives ticks of
  // 0.25 s.
  deltaTime = oilDuration * 0.25f;
  EntityBuff::start();
}

void EntityBuffOil::onStart() {
  EntityBuff::onStart();
  if (role->mover) role->mover->setMoveScale(MoveScaleValueId::BuffOil, oilSpeedScale);
}

void EntityBuffOil::onStop() {
  EntityBuff::onStop();
  // Writes 1 into the same BuffOil slot that onStart filled.
  if (role->mover) role->mover->setMoveScale(MoveScaleValueId::BuffOil, 1);
}
