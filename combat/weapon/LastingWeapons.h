// Weapons that keep bullets round the hero for a long time or move their own view: the scripture
// rings, the fire dragons, the electric saw ring, the blade that lunges and slashes, and the
// lightning orb that fades in above the hero while it fires.
#pragma once

#include <string>

#include "battle/entity/EntityWeapon.h"
#include "platform/core/Object.h"

namespace platform::render {
class ParticleSystem;
}

// A whole new ring of scriptures at every shot, evenly spaced from the first frame.
class WeaponShengJing : public EntityWeapon {
 public:
  void shot() override;
};

// Dragons only when the count grows; after an upgrade the next shot makes a full new set while the
// old ones live on.
class WeaponHuoLong : public EntityWeapon {
 public:
  int curBulletCount = 0;

  void shot() override;
  void onWeaponUp() override;
};

// One saw ring on the shot point, remade only when the blade count changes; the old ring retires
// at its next cycle.
class WeaponDianJu : public EntityWeapon {
 public:
  // Blades of the current ring; 0: the ring is to be remade.
  int curBulletCount = 0;

  void shot() override;
  void onWeaponUp() override;

 private:
  bool pairingLogged_ = false;
};

// Rests behind the role, lunges 0.5 along the aim, then hides while its slash bullet lives.
class WeaponDaoGuang : public EntityWeapon {
 public:
  static constexpr int kRest = 0, kLunge = 1, kSlash = 2;
  static constexpr float kRestBehind = 0.8f, kLungeReach = 0.5f, kLungeTime = 0.25f;
  static constexpr float kRestStep = 0.1f, kTurnBackStep = 0.2f;

  platform::Vector2 shotDir{1, 0};
  platform::Vector2 startPos, destPos;
  platform::Quaternion destRot = platform::Quaternion::identity();
  platform::Vector2 idlePos;
  int curState = kRest;
  float totalTime = 0;
  float curTime = 0;

  void Update(float dt) override;
  // Only at rest; shots while it lunges or slashes are ignored.
  void shot() override;

 private:
  void nextState();
  void setViewShown(bool shown);
};

// An orb 1.5 above the role: it fades in when it fires, releases its chain lightning half a second
// later, and fades out a second after the last.
class WeaponRaySuper : public EntityWeapon {
 public:
  static constexpr float kHeight = 1.5f;
  static constexpr float kFirstDelay = 0.5f, kHideDelay = 1, kFadeTime = 0.3f;

  platform::Ptr<platform::render::ParticleSystem> effect;
  float leftTime = 0;
  bool bShow = false;
  bool nextShowState = true;

  // Also the born position (0, 1.5).
  void setParent(EntityRole* role) override;
  void OnEntityLoaded() override;
  void Update(float dt) override;
  void shot() override;
  void onBulletCreate(BulletInfo& info, EntityBullet& bullet) override;
  void onBulletCreateFinish() override;
  void setWeaponVisible(bool visible, float delay);
  // The view's sprite alpha now.
  float viewAlpha() const { return alpha_; }

 private:
  void setAlpha(float a);
  float alpha_ = 0;
  float fadeTarget_ = 0;
  bool pairingLogged_ = false;
};
