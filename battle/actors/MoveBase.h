// A role's movement strategy: the role calls onUpdate(dt) while it walks; the mover sets the role's
// body velocity (or position) and reports the walking direction. Slows and stops act through the
// four slots of moveScale (MoveScaleValueId); the effective speed is the role's moveSpeed x
// moveScale. Knock-back is written into repelDirection and decays in the mover.
#pragma once

#include "framework/core/ValueIterators.h"
#include "platform/core/Math.h"

class EntityRole;

// Slots of MoveBase::moveScale, each a multiply operation that is 1 when neutral.
struct MoveScaleValueId {
  static constexpr int BuffCold = 0;
  static constexpr int BuffFrozen = 1;
  static constexpr int Tower = 2;
  static constexpr int BuffOil = 3;
  static constexpr int kCount = 4;
};

class MoveBase {
 public:
  MoveBase();
  virtual ~MoveBase() = default;

  // The role moved; null once its owner let the mover go.
  EntityRole* role = nullptr;
  bool isDisposed = false;
  ValueIterators moveScale{1};
  // setMoveScale is ignored (immune monsters).
  bool scaleImmunity = false;
  bool isMoving = false;
  platform::Vector2 direction;
  platform::Vector2 repelDirection;

  // Binds the role and sets every slot back to 1; direction and knock-back are kept.
  virtual void reset(EntityRole* r);
  virtual void stop() {}
  virtual void start() {}
  virtual void onUpdate(float dt) = 0;
  void setMoveScale(int id, float value);
};
