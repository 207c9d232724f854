// Bullets that act on an area: the aura that hits each role standing in it on that role's own
// schedule (also the base of the larger flame), the blade slashes, the saw ring around the shot
// point and the black hole that pulls what its blast touches.
#pragma once

#include <unordered_map>

#include "battle/entity/EntityBullet.h"
#include "platform/core/Object.h"

class BulletDianJuAnim;
class BulletHeiDongAnim;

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

// The slash that also sends a travelling wave 0.05 s into each of its hit windows: the first
// mirrored, each ending on its "end" animation.
class BulletDaoGuangSuper : public BulletDaoGuang {
 public:
  static constexpr float kWaveDelay = 0.05f;

  void setColEnable(bool enable) override;
  void unuse() override;

 private:
  void sendWave(bool firstWindow);
};

// The saw ring: blades circling the shot point, as many per ring as its weapon asks. It turns
// slower while the hero stands still.
class BulletDianJu : public EntityBullet {
 public:
  static constexpr float kDefaultRadius = 1.2f;
  // Ring radius: the row's param1 times the hero's range once started.
  float atkRadius = kDefaultRadius;
  platform::Ptr<BulletDianJuAnim> dianjuAnim;

  void OnEntityLoaded() override;
  void onInit() override;
  // Rebuilds the ring with `count` blades each (never fewer than it has) and wires the new blades'
  // colliders so that they hit.
  void resetDianJu(int count);
  void updateMove(float dt) override;
  void resetDirection(platform::Vector2) override {}
};

// The black hole: drifts to its spot (its speed taken as the distance), winds up and blasts. It
// hurts nothing itself: what the blast touches is pulled towards it and starts to shrink.
class BulletHeiDong : public EntityBullet {
 public:
  platform::Ptr<BulletHeiDongAnim> animCom;

  void OnEntityLoaded() override;
  void resetDirection(platform::Vector2 dir) override;
  // The view's drift carries it.
  void updateMove(float) override {}
  void attackRole(EntityRole* role) override;
};
