// The star that covers the screen (it freezes the battle for a moment, then kills every killable
// monster it meets), its super form that also pulls the visible gems to the hero, and the holy
// water puddle that creeps after its attacker.
#pragma once

#include "battle/entity/EntityBullet.h"

class BulletWuMangXing : public EntityBullet {
 public:
  // Share of the star's life the battle stays paused, in real time.
  static constexpr float kPauseShare = 0.8f;

  // Always at the screen's centre, whatever is given.
  void setBornPosition(platform::Vector2 p) override;
  // Ignored: the star keeps its view's scale.
  void setBornScale(float s) override;
  // Its first collider, a box, covers the visible screen.
  void OnEntityLoaded() override;
  // Maybe clears the visible gems, pauses the battle and arms the resume.
  void onInit() override;
  // Kills a killable role at once; nothing else is touched.
  void attackRole(EntityRole* role) override;
  void resetDirection(platform::Vector2) override {}
  void updateMove(float) override {}

  // Lets the battle run again for the star's pause bit.
  virtual void onResume();
};

class BulletWuMangXingSuper : public BulletWuMangXing {
 public:
  // After the resume, the gems visible then fly to the hero.
  static constexpr float kPullDelay = 0.1f;

  void onResume() override;
};

// Creeps towards its attacker at bullet speed while its first collider is live.
class BulletShengShuiSuper : public EntityBullet {
 public:
  void updateFlyMove(float dt) override;
};
