/*
 * Binds a mover to its role and keeps the speed factors that movers multiply into the role's
 * speed.
 */
#include "battle/actors/MoveBase.h"

MoveBase::MoveBase() {
  for (int i = 0; i < MoveScaleValueId::kCount; ++i) moveScale.mul(1);
}

void MoveBase::reset(EntityRole* r) {
  role = r;
  for (int i = 0; i < MoveScaleValueId::kCount; ++i) moveScale.set(i, 1);
}

void MoveBase::setMoveScale(int id, float value) {
  if (scaleImmunity) return;
  moveScale.set(id, value);
}
