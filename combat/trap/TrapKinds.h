// The spring, the oil patch and the hole, and the trap classes of the creator table (17 to 22).
#pragma once

#include "combat/trap/TrapWeaponTrigger.h"

// The spring: knocks the monsters of its groups back along its facing.
class TrapTanShe : public TrapWeaponTrigger {
 public:
  static constexpr const char* kWeaponId = "tskill_12_0";
  static constexpr const char* kIdleAnim = "idle";

  std::string getWeaopnId() const override { return kWeaponId; }
  // Also plays the direction of the knock once, then "idle".
  bool trigger() override;
  // Monsters of a group in the mask (role_db.repelGroup) are knocked back.
  void triggerMonster(Monster& monster) override;
  // The direction look for role_db.towerDir and the facing; empty for none.
  static const char* directionAnim(int towerDir, platform::Vector2 facing);
};

// The oil patch: the monsters on it are oiled again every frame they stay.
class TrapOil : public TrapBase {
 public:
  void initPhy() override { initTrigger(); }
  void updateAttack() override;
};

// The hole: part of the map's view (it has no view of its own); monsters that step in fall.
class TrapHole : public TrapBase {
 public:
  void LoadView(const std::string&) override {}
  void OnEntityLoaded() override;
  void initPhy() override { initTrigger(); }
  // Drops the monster; the hole records nothing.
  void onTriggerEnter(platform::physics::Collider2D* other) override;
};

namespace TrapKinds {
void registerTrapKinds();
}  // namespace TrapKinds
