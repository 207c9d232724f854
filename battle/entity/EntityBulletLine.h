// A line bullet stretched between two bullets (a self-split child and its parent): it lies along
// the segment from one to the other, its view 0.8 long at scale 1 stretched along its right axis,
// hits what it touches like any bullet, and ends on its next update once either end has ended.
#pragma once

#include <memory>

#include "battle/entity/EntityBullet.h"

class EntityBulletLine : public EntityBullet {
 public:
  // Length of the line view at scale 1.
  static constexpr float kViewLength = 0.8f;

  // Weak: read null once the bullet behind them was recycled.
  ReuseInst<EntityBullet> from;
  ReuseInst<EntityBullet> to;
  platform::Vector3 fromPos;
  platform::Vector3 toPos;

  void unuse() override;
  // Holds both ends and places the line between them at once.
  void setFromTo(const std::shared_ptr<EntityBullet>& fromBullet, const std::shared_ptr<EntityBullet>& toBullet);
  // Follows both ends; ends when either has ended or is gone.
  void updateMove(float dt) override;
};
