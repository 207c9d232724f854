/*
 * Flashes and turns a monster whose view is made of several sprites. Binding collects the sprite
 * players; addHurtEffect paints them white and starts a countdown, and updateHurt blends them back
 * to their resting colour as it runs out. updateAlive takes the walking direction from the mover
 * and rotates the whole transform.
 */
#include "battle/actors/MonsterBigBoss.h"

#include <algorithm>

#include "battle/actors/MoveBase.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace {
void colourAll(const std::vector<platform::Ptr<SpriteSheetPlayer>>& players, const platform::Color& c) {
  for (const auto& p : players)
    if (auto* player = p.get())
      if (auto* r = player->render.get()) r->setColor(c);
}
}  // namespace

void MonsterBigBoss::OnEntityLoaded() {
  Monster::OnEntityLoaded();
  // A second binding would otherwise append to the parts of the previous view.
  players.clear();
  if (auto* view = gameObject.get()) {
    for (auto* p : view->getComponentsInChildren<SpriteSheetPlayer>(true)) players.push_back(platform::Ptr<SpriteSheetPlayer>::from(p));
  }
}

void MonsterBigBoss::addHurtEffect() {
  // A hit restarts the flash only once 0.1 s or less is left, so rapid hits do not hold the body
  // white.
  if (!GameManager::bEffect() || !animPlayer || leftHurtTime > 0.1f) return;
  leftHurtTime = TOTAL_HURT_TIME;
  colourAll(players, platform::Color::white());
}

void MonsterBigBoss::updateHurt(float dt) {
  if (leftHurtTime <= 0) return;
  leftHurtTime -= dt;
  // The countdown goes on without a loaded view; only the painting is left out.
  if (!bLoaded) return;
  const platform::Color base = frozenBuff && frozenBuff->isStart ? frozenColor : originColor;
  // The last step can take leftHurtTime below zero; the clamp then yields exactly the base colour.
  colourAll(players, platform::Color::lerp(base, platform::Color::white(),
                                           std::clamp(leftHurtTime / TOTAL_HURT_TIME, 0.0f, 1.0f)));
}

void MonsterBigBoss::updateAlive(float dt) {
  if (!mover) return;
  mover->onUpdate(dt);
  auto* player = animPlayer.get();
  const platform::Vector2 dir = mover->direction;
  if (dir != platform::Vector2::zero()) {
    if (player) player->play("run", true);
    lookFacing = dir;
    updateViewDir();
    // The whole body turns: its right axis along the walk.
    if (auto* t = transform()) t->setRight({dir.x, dir.y, 0});
  } else if (player) {
    player->play("idle", true);
  }
  updateAliveEnd(dt);
}
