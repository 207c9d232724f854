// Bullets that act on an area: the aura that hits each role standing in it on that role's own
// schedule (also the base of the larger flame).
#pragma once

#include <unordered_map>

#include "battle/entity/EntityBullet.h"

class BulletDaSuan : public EntityBullet {
 public:
  // Role -> the game time before which it is not hit again. Keyed by the role's address and
  // checked against its object id, so a pooled role coming back as another monster starts afresh.
  struct NextHit {
    int objectId = -1;
    float time = 0;
  };
  std::unordered_map<const EntityRole*, NextHit> atkTime;

  // Each role inside is hit once the battle's clock passes its own entry; a role that leaves and
  // comes back early waits for the rest of its interval. A dead shooter ends the aura.
  void updateCycleAtk(float dt) override;
  void unuse() override;
};

// The blade slash: it hurts for 4 frames of its view's animation, pauses 2 frames (and forgets
// whom it hit), hurts for 8 more and then stays harmless until its life ends. It never moves and
// is mirrored rather than shown upside down.
class BulletDaoGuang : public EntityBullet {
 public:
  // The frame rate windows are timed at when the view has no animation player or a bad rate.
  static constexpr int kDefaultFps = 10;

  int curState = -1;
  float outTime = 0;
  float stopTime = 0;
  float intTime = 0;
  float leftTime = 0;

  void onInit() override;
  void updateMove(float dt) override;
  void resetDirection(platform::Vector2 dir) override;

 protected:
  void nextState();
};
