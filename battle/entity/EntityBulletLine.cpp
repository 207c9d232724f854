/*
 * Keeps a line bullet laid between two other bullets by reading both ends at each update, placing
 * itself on the first, turning towards the second and scaling to the gap.
 */
#include "battle/entity/EntityBulletLine.h"

#include "platform/scene/GameObject.h"

void EntityBulletLine::unuse() {
  EntityBullet::unuse();
  from = {};
  to = {};
}

void EntityBulletLine::setFromTo(const std::shared_ptr<EntityBullet>& fromBullet,
                                 const std::shared_ptr<EntityBullet>& toBullet) {
  from.setInst(fromBullet);
  to.setInst(toBullet);
  if (fromBullet) fromPos = fromBullet->positionV3();
  if (toBullet) toPos = toBullet->positionV3();
  // The step ignores dt; a missing end makes the line dead at once.
  updateMove(0);
}

void EntityBulletLine::updateMove(float) {
  auto a = from.inst();
  auto b = to.inst();
  if (!a || a->isDead || !b || b->isDead) {
    dead();
    return;
  }
  fromPos = a->positionV3();
  toPos = b->positionV3();
  setPositionV3(fromPos);
  auto* t = transform();
  if (!t) return;
  const platform::Vector3 along = toPos - fromPos;
  if (along.sqrMagnitude() > 0) t->setRight(along);
  // A gap of 2 gives 2 / 0.8 = 2.5.
  viewScale.x = along.magnitude() / kViewLength;
  t->setLocalScale({viewScale.x, viewScale.y, 1});
}
