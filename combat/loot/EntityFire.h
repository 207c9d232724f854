// The breakable loot object (a crate): a monster that stands where it was placed, breaks at the
// first hit whatever its damage, and leaves the loot of its role row. Breaking one is no kill.
// The battle makes them through its loot class (GameManager::registerFireCreator).
#pragma once

#include "battle/actors/Monster.h"

class EntityFire : public Monster {
 public:
  static constexpr int kSortOrder = -9000;

  void init() override;
  // The state machine and the fixed drawing order; no weapons, effects or hurt timers.
  void Update(float dt) override;
  void updateSortOrder() override;
  // Breaks at once and reports no damage taken.
  float hurt(float damage, int type, int damageTag) override;
  // A broken crate is no weapon kill and heals no shooter.
  bool countsAsKill() const override { return false; }
  // Never knocked back.
  void addRepel(platform::Vector2 dir, bool bAnti) override;
  void setRepelState(platform::Vector2 dir) override;

 protected:
  void updateAlive(float dt) override;
  void enterDead(const std::any& data) override;
};
