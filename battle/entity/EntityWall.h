// The walls of tower defence as the battle controller makes them (createWall): EntityWall for
// class 0 plants four build spots at its corners and, once unlocked, a centre tower; EntityWall2
// (class 14) plants eight on a ring, refills the hero's oxygen inside its air area and charges it
// outside.
#pragma once

#include "battle/entity/EntityBuilding.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

class EntityWall : public EntityBuilding {
 public:
  static constexpr const char* kFingerName = "finger";
  static constexpr const char* kBuildSpotId = "921";
  static constexpr const char* kCentreTowerId = "931";

  // The view's "finger" child: the tap hint of the player's first tower-defence battle. None
  // without such a child, and once the first tap on a building destroyed it.
  platform::Ptr<platform::GameObject> finger;
  // 3.4 x 3.4 around the wall.
  platform::Rect outBound;

  // The owned wall-HP upgrades raise mapHpValue first.
  void init() override;
  // Plants the towers, then binds the hint; outside the first game it is hidden.
  void OnEntityLoaded() override;
  void setBornPosition(platform::Vector2 p) override;
  bool isVisible() const override;
  void onClick() override { openLvup(); }
  // The build spots and the centre tower, as children of the wall.
  virtual void createTower();
};

class EntityWall2 : public EntityWall {
 public:
  static constexpr const char* kO2AreaName = "o2Area";
  static constexpr const char* kCentreTower2Id = "937";
  // Outside the area the hero is charged once this much time has gathered.
  static constexpr float kCostO2Step = 0.1f;

  bool bInArea = false;
  platform::Ptr<platform::GameObject> o2Area;
  float updateTime = 0;

  void OnEntityLoaded() override;
  void createTower() override;
  void enterNormal(const std::any& data) override;
  void updateNormal(float dt) override;
  void leaveNormal() override;
  void updateDead(float dt) override;
  void updateCostO2(float dt);
};
