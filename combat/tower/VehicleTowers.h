// The buildings that move: the boat, which the hero boards on water and which then takes the
// hero's hits, and the plane, which flies from home to the monsters near it, hovers beside one
// while its weapons fire at that spot, and flies home when none is left. A vehicle's home is its
// parent (the base's parent); without a parent, the place it was built at.
#pragma once

#include <vector>

#include "battle/entity/EntityTower.h"
#include "framework/core/ReuseInst.h"
#include "platform/core/Math.h"

class TowerBoat : public EntityTower {
 public:
  static constexpr float kSpeedBonus = 0.2f;
  static constexpr float kDriftSpeed = 2;
  static constexpr float kSnapDistance = 0.1f;

  bool bOnHero = false;

  void enterNormal(const std::any& data) override;
  // The hero boards: hidden, its hits and its leaving the water go to the boat, and it is faster.
  void onHero();
  // False when the boat is dead (the hero takes the hit); else the boat takes it.
  bool onHeroHurt(float damage);
  void onWaterStateChange(bool inWater);
  // The hero steps off; a live boat is refilled.
  void offHero();
  void updateNormal(float dt) override;
  void leaveNormal() override;
  // Removed from the battle at once (the state switch has put the hero down).
  void enterDead(const std::any& data) override;
  void dispose() override;

 private:
  void faceHeroDirection();
};

enum class PlaneState { MoveToOrigin = 0, MoveToTarget = 1 };

class TowerFeiJi : public EntityTower {
 public:
  static constexpr float check_dis_time = 1;
  // A check farther than this from home sends the plane back.
  static constexpr float kLeash = 8;
  // The target walked this far from the aim point: the plane follows it.
  static constexpr float kFollowDistance = 0.3f;
  static constexpr float kAimRadius = 0.5f;
  static constexpr float kNearRadius = 1;
  static constexpr float kFlightSpeed = 5;
  static constexpr float kLongestFlight = 2;
  static constexpr int kHomeOrder = -1;
  static constexpr int kChaseOrder = 1;
  static constexpr platform::Vector3 offsetLeft{-1, 1.5f, 0};
  static constexpr platform::Vector3 offsetRight{1, 1.5f, 0};

  ReuseInst<EntityRole> target;
  PlaneState subState = PlaneState::MoveToOrigin;
  float leftCheckTime = 0;
  // From the plane to its aim point.
  platform::Vector3 findMonOffset;

  void updateNormal(float dt) override;
  // The weapons aim at the monsters within 0.5 of the aim point, whatever radius they ask.
  void findNearestEnemy(float shotRadius, int count, std::vector<EntityRole*>& targets) override;
  // The last live monster of the battle's list within effectRadius of home.
  void findTarget();
  // The nearest monster within 1 of the aim point; false when none.
  bool _findNear();
  // Off to the side of the target that faces the plane, turned towards it.
  void moveToTarget();
  // A flight of min(distance / 5, 2) seconds, easing in and out.
  void moveTo(platform::Vector2 position);
  platform::Vector2 homePosition() const;
  platform::Vector2 aimPoint() const;

 private:
  void goHome();
  void setDrawingOrder(int order);
};

namespace TowerKinds {
void registerVehicleTowers();
}  // namespace TowerKinds
