#include "combat/trap/TrapObs.h"

#include <vector>

#include "battle/actors/Monster.h"
#include "battle/actors/MovePath.h"
#include "battle/controller/GameManager.h"
#include "battle/world/AiPathForMon.h"
#include "framework/core/ForeachContainer.h"
#include "framework/core/Timer.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/physics/Collider2D.h"

namespace {
constexpr int kNormalDamage = 1;

void changeGrid(const platform::Rect& bounds, int penalty) {
  auto world = platform::pathfinding::PathfindingWorld::current();
  if (!world) return;
  platform::pathfinding::GraphUpdate change;
  change.bounds = bounds;
  change.updatePhysics = false;
  change.modifyWalkability = true;
  change.setWalkability = true;
  change.addPenalty = penalty;
  world->updateGraphs(change);
}

// Every monster walking by path searches again.
void repathAll() {
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->monsterList) return;
  for (const auto& m : gm->monsterList->getList()) {
    auto* path = m ? dynamic_cast<MovePath*>(m->mover.get()) : nullptr;
    if (auto* agent = path ? path->aiPath.get() : nullptr) agent->bShouldRecalculatePath = true;
  }
}
}  // namespace

void TrapObs::OnEntityLoaded() {
  TrapBase::OnEntityLoaded();
  std::weak_ptr<EntityBase> weak = weak_from_this();
  scanTimer_ = Timer::callLater(
      kScanDelay,
      [weak] {
        if (auto self = std::static_pointer_cast<TrapObs>(weak.lock()); self && !self->isDisposed) self->scanMap();
      },
      gameObject);
}

void TrapObs::scanMap() {
  auto* c = collider2d.get();
  if (!c) return;
  bounds = c->bounds();
  rect = bounds;
  // Taken once: a second scan must not add a second penalty.
  if (penaltyAdded_) return;
  changeGrid(bounds, kPenalty);
  penaltyAdded_ = true;
  resetPathFinding();
}

void TrapObs::resetPathFinding() {
  repathTimer_ = Timer::callLater(kRepathDelay, [] { repathAll(); }, gameObject);
}

void TrapObs::dispose() {
  if (scanTimer_) scanTimer_->stop();
  if (repathTimer_) repathTimer_->stop();
  TrapBase::dispose();
  GameManager* gm = GameManager::Inst;
  // An obstacle gone before its scan added nothing: the grid's penalty is unsigned and would be
  // closed off for good by taking back what was never given.
  if (!penaltyAdded_ || (gm && gm->isDisposed)) return;
  penaltyAdded_ = false;
  changeGrid(bounds, -kPenalty);
  // The view is gone: the re-path belongs to the battle.
  if (gm) repathTimer_ = Timer::callLater(kRepathDelay, [] { repathAll(); }, gm);
}

void TrapObs::updateAttack() {
  if (isDead) return;
  const platform::Vector3 pos = positionV3();
  // Only a path mover standing still beside the obstacle strikes it.
  strikeDueEnemies([this](EntityRole& enemy) { hurt(enemy.atk, kNormalDamage, 0); },
                   [this, pos](EntityRole& enemy) {
                     auto* path = dynamic_cast<MovePath*>(enemy.mover.get());
                     return path && !path->isMoving && path->isNextAroundPoint(pos, rect);
                   });
}
