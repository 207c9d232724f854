// The custom tower of the dead variant (the lobby's permanent levels and evolution, an attack
// animation, removal 0.5 s after destruction) and the core building whose fall loses the battle.
#pragma once

#include "battle/entity/EntityTower.h"
#include "platform/core/Math.h"

class TowerCustom : public EntityTower {
 public:
  static constexpr float kDeadTime = 0.5f;
  static constexpr const char* kAtkAnim = "atk";

  // Seconds left between destruction and removal (for the core: until the battle is lost).
  float deadTime = kDeadTime;

  // The tower's, then the skills of the bought levels and of the chosen evolution.
  void init() override;
  // Also the drawing order, once.
  void setBornPosition(platform::Vector2 p) override;
  void enterDead(const std::any& data) override;
  void updateDead(float dt) override;
  void onShot(EntityShooter* wp, EntityRole* centerTarget) override;
};

class TowerDeadBase : public TowerCustom {
 public:
  static constexpr const char* kDuplicateCore = "重复建造基地";
  static constexpr float kShakeTime = 0.1f;
  static constexpr float kShakeStrength = 0.1f;
  static constexpr int kShakeCount = 20;

  // The battle's core building; null when none.
  static inline TowerDeadBase* Inst = nullptr;
  // 1 wide and 2 high from (x - 0.5, y - 0.5).
  platform::Rect outBound;

  ~TowerDeadBase() override;
  void init() override;
  void setBornPosition(platform::Vector2 p) override;
  bool isVisible() const override;
  void dispose() override;
  // Every monster that reaches the core costs it exactly 1 HP and dies.
  void updateAttack() override;
  void addHurtEffect() override;
  // Counts down, then loses the battle once; the core is never removed by itself.
  void updateDead(float dt) override;
  bool isFullHp() const;
};

namespace TowerKinds {
// The tower classes of the creator table.
void registerTowerKinds();
}  // namespace TowerKinds
