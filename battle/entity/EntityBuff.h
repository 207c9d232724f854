// A status effect on a role: a run of ticks shown by an optional sprite-sheet view (hidden while
// the effect does not run, drawn at the order the role hands it each frame). The effects of the
// combat content (fire, electric, cold, frozen, small, oil) derive from it and are made through
// BattleSeams::createBuff; without them a role's effects only tick.
#pragma once

#include "battle/entity/EntityCycle.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}
class EntityRole;
class SpriteSheetPlayer;

class EntityBuff : public EntityCycle {
 public:
  // The view's SpriteSheetPlayer becomes `view` and the object is hidden. `role` owns the effect.
  EntityBuff(platform::GameObject* viewObject, EntityRole& role);

  platform::Ptr<SpriteSheetPlayer> view;
  EntityRole* role;
  int order = 0;

  // The tick, then the order, which a running effect gives its view.
  void updateTick(float dt, int order);
  using EntityCycle::updateTick;

 protected:
  void onStart() override;
  void onStop() override;

 private:
  void showView(bool show);
};

// The oil effect's tunable values are class-wide: skills change them during a battle and every
// battle starts from reset().
class EntityBuffOil : public EntityBuff {
 public:
  using EntityBuff::EntityBuff;

  static inline float oilSpeedScale = 0.5f;
  static inline float oilDuration = 1;
  static inline float oilDamageByFire = 1.1f;
  static void reset();

  // 4 ticks of oilDuration x 0.25 s.
  void start() override;

 protected:
  // The role moves at oilSpeedScale while it runs.
  void onStart() override;
  void onStop() override;
};
