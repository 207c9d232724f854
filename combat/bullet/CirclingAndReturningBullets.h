// Scriptures that circle their role on the shot point (one turning with its place on the circle)
// and crosses that fly out, slow down and come back; the super cross's afterimages spin once it
// has turned. Hits, life and death stay the bullet base's.
#pragma once

#include "battle/entity/EntityBullet.h"
#include "platform/core/Object.h"

class BulletAnim_ChanYing;

// Circles clockwise at its speed read as degrees per second, at a radius of the row's param1 times
// the hero's range, growing in over its first 0.2 s and shrinking away over its last.
class BulletShengJing : public EntityBullet {
 public:
  enum class ShengJingState { FadeIn = 0, Normal = 1, FadeOut = 2 };
  static constexpr float kBornRadius = 1.2f;

  float atkRadius = kBornRadius;
  // Place on the circle, degrees from up, counter-clockwise.
  float deg = 0;
  ShengJingState state = ShengJingState::FadeIn;
  float animTime = 0.2f;

  void onInit() override;
  // The shot direction never turns a scripture.
  void resetDirection(platform::Vector2) override {}
  // The whole move step: the circle and the fades; it never leaves by the screen margin.
  void updateMove(float dt) override;
};

// A scripture whose picture turns with its place on the circle and fades between nothing and its
// born scale.
class BulletShengJingRot : public EntityBullet {
 public:
  enum class ShengJingState { FadeIn = 0, Normal = 1, FadeOut = 2 };
  static constexpr float kBornRadius = 1.2f;

  float atkRadius = kBornRadius;
  float deg = 0;
  ShengJingState state = ShengJingState::FadeIn;
  float animTime = 0.2f;
  platform::Vector2 originScale{1, 1};

  void onInit() override;
  void resetDirection(platform::Vector2) override {}
  void updateMove(float dt) override;
};

// Leaves at its speed and is pulled back along its line at 12 per second squared: it stops after
// speed / 12 s and flies back ever faster.
class BulletShiZiJia : public EntityBullet {
 public:
  static constexpr float kPull = 12;

  platform::Vector3 moveSpeed;
  platform::Vector3 gravity;

  void resetDirection(platform::Vector2 dir) override;
  void updateFlyMove(float dt) override;
};

// Pulled back at 28, never faster than it left; its afterimages start spinning once it turns.
class BulletShiZiJiaSuper : public EntityBullet {
 public:
  static constexpr float kPull = 28;
  // Below this speed the cross counts as turned.
  static constexpr float kTurnSpeed = 0.1f;
  // Afterimage spin: gained per second after the turn, and its top, degrees per frame.
  static constexpr float kSpinGain = 3, kMaxSpin = 1.5f;

  platform::Vector3 moveSpeed;
  platform::Vector3 gravity;
  // Null when the view carries none: the cross then flies without the spin.
  platform::Ptr<BulletAnim_ChanYing> chanYing;
  float maxSpeed = 0;
  bool startRot = false;

  void OnEntityLoaded() override;
  void resetDirection(platform::Vector2 dir) override;
  void updateFlyMove(float dt) override;
};
