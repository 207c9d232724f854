/*
 * Steers a monster through the path agent on its view, giving it a speed and a destination without
 * writing the body's velocity itself. reset binds the agent, and until it finds one the other
 * methods do nothing. After that, onUpdate refreshes the speed and runs two countdowns that
 * compare the monster's position with the one stored at the previous check. New paths are asked
 * for by raising the agent's bShouldRecalculatePath flag.
 */
#include "battle/actors/MovePath.h"

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/world/AiPathForMon.h"
#include "framework/core/QFMath.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

using platform::Vector2;
using platform::Vector3;

void MovePath::reset(EntityRole* r) {
  MoveBase::reset(r);
  mon = dynamic_cast<Monster*>(r);
  auto* view = r ? r->gameObject.get() : nullptr;
  aiPath = platform::Ptr<AiPathForMon>::from(view ? view->getComponent<AiPathForMon>() : nullptr);
  seeker = platform::Ptr<platform::pathfinding::Seeker>::from(
      view ? view->getComponent<platform::pathfinding::Seeker>() : nullptr);
  // The view may come from the pool: the agent starts from where the monster stands now, and the
  // body from its authored radius, not from the last jostle.
  if (auto* agent = aiPath.get()) agent->teleport(agent->transform()->position());
  if (auto* circle = r ? dynamic_cast<platform::physics::CircleCollider2D*>(r->collider2d.get()) : nullptr)
    if (r->storedColliderRadius() > 0) circle->setRadius(r->storedColliderRadius());
  originSpeed = r ? r->moveSpeed.value() : 0;
  // Both checks first measure from the birth position, so the longer first intervals cover the
  // walk since then.
  selfLastPos = selfLastPos1 = r ? r->bornPosition() : Vector2{};
  leftPosTime = kFirstShortCheck;
  leftPosTime1 = kFirstLongCheck;
  isMoving = true;
  // Needs aiPath, so it has to come after the agent is bound above.
  updateDest();
}

void MovePath::updateDest() {
  auto* agent = aiPath.get();
  if (!agent) return;
  // Asked again on each short check, so the monster turns to the hero as soon as there is no core
  // building.
  if (EntityBuilding* core = BattleSeams::towerDeadBase()) {
    agent->destination = Vector3(core->position());
    return;
  }
  if (GameManager::Inst && GameManager::Inst->hero) agent->destination = Vector3(GameManager::Inst->hero->position());
}

void MovePath::start() {
  if (auto* agent = aiPath.get()) {
    agent->setEnabled(true);
    agent->bShouldRecalculatePath = true;
  }
}

void MovePath::stop() {
  if (auto* agent = aiPath.get()) agent->setEnabled(false);
}

void MovePath::onUpdate(float dt) {
  auto* agent = aiPath.get();
  if (!role || !agent) return;
  const float scale = moveScale.value();
  // Slows and stops reach the agent only through this value: a scale of 0 gives a maximum speed of
  // 0.
  agent->maxSpeed = role->moveSpeed.value() * scale;
  leftPosTime -= dt;
  leftPosTime1 -= dt;
  const Vector2 pos = role->position();
  if (leftPosTime <= 0) {
    leftPosTime = kShortCheck;
    // The limit shrinks with the scale: at 0.5 a monster must move 0.05 to count as walking. At 0
    // the limit is 0, which no distance falls below, so a stopped monster is not taken for a
    // jammed one.
    if (Vector2::distance(pos, selfLastPos) < kStuckDistance * scale) {
      // Jammed in a crowd: a slightly smaller body lets the crowd shift. The authored radius is
      // the base, so a view flipped to the left or scaled up keeps a sane collider.
      if (auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(role->collider2d.get()))
        circle->setRadius(QFMath::random(kJostleMin, kJostleMax) * role->storedColliderRadius());
      isMoving = false;
    } else {
      isMoving = true;
    }
    selfLastPos = pos;
    updateDest();
    if (Vector3::distance(agent->lastDestination, agent->destination) > kDestinationMoved)
      agent->bShouldRecalculatePath = true;
    // The agent moves the body, so the walking direction is read back from the velocity, and only
    // as often as the short check runs.
    if (auto* body = role->rigidBody.get()) direction = body->velocity().normalized();
  }
  if (leftPosTime1 <= 0) {
    leftPosTime1 = kLongCheck;
    if (Vector2::distance(pos, selfLastPos1) < kLongStuckDistance) agent->bShouldRecalculatePath = true;
    selfLastPos1 = pos;
  }
}

bool MovePath::isNextAroundPoint(Vector3, platform::Rect size) const {
  auto* agent = aiPath.get();
  if (!agent || !agent->hasPath()) return false;
  // The origin moves back by one margin and the size grows by two: x 2 with width 4 becomes x 1
  // with width 6, covering 1 to 7.
  const platform::Rect grown{size.x - kAroundMargin, size.y - kAroundMargin, size.width + 2 * kAroundMargin,
                             size.height + 2 * kAroundMargin};
  return grown.contains(agent->nextPoint().xy());
}
