// Bullets that fly their own paths or change what a hit does: the axe falling under gravity, the
// bone that flies back after each hit, the pigeon's dive onto a point, the rune bouncing off the
// screen edges, the fire dragon wandering over the screen and the puddle that heals.
#pragma once

#include "battle/entity/EntityBullet.h"
#include "platform/core/Object.h"

namespace platform::render {
class TrailRenderer;
}

// Thrown straight up in aim mode WorldUp, it falls back; its speed never passes kMaxSpeed.
class BulletFuTou : public EntityBullet {
 public:
  static inline platform::Vector3 gravity{0, -9, 0};
  static constexpr float kMaxSpeed = 8;
  // Velocity.
  platform::Vector3 moveSpeed;

  // Also the velocity: the direction at the bullet's speed.
  void resetDirection(platform::Vector2 dir) override;
  // Gravity, the speed cut, the step; the direction and the view keep the throw's turn.
  void updateWorldUp(float dt) override;
};

// Bounces straight back after every hit that leaves hits.
class BulletGuTou : public EntityBullet {
 public:
  void resetData(const DataBullet& data, int mode) override;
  // Reverses the flight; there is always a way back.
  bool tanShe() override;
};

// A dive onto a fixed point: it leaves turned to one side, swings onto the point and can hurt
// only while it sits there; successive dives start turned to alternate sides.
class BulletGeZi : public EntityBullet {
 public:
  // The side of the next dive's turn: clockwise while true.
  static bool bRight;
  static constexpr float kMinTurn = 100, kMaxTurn = 160;
  static constexpr float kSwingStart = 0.4f, kSwingTime = 0.3f;
  static constexpr float kStrikeTime = 0.06f, kFadeTime = 0.4f;

  platform::Vector2 startDir;
  float leftDeadTime = 0;
  platform::Ptr<platform::render::TrailRenderer> trailRender;
  // 0 striking, 1 fading.
  int state = 0;

  void reuse() override;
  void unuse() override;
  // Its first collider stays off until the dive arrives.
  void OnEntityLoaded() override;
  // Turns the given direction to the side; the view is not turned.
  void resetDirection(platform::Vector2 dir) override;
  void updateFlyMove(float dt) override;

 private:
  void setFirstCollider(bool enable);
};

// Bounces off the edges of the screen (no homing) and leaves a trail of a colour of its own.
class BulletFuWenZhuiZong : public EntityBullet {
 public:
  platform::Ptr<platform::render::TrailRenderer> trailRender;
  // Scratch for the edge crossing.
  platform::Vector2 point;

  void unuse() override;
  void OnEntityLoaded() override;
  void onInit() override;
  void updateFlyMove(float dt) override;
};

// Wanders between random points of the screen, turning at its own limited rate; it never leaves
// by the screen margin and ignores the aim modes.
class BulletHuoLong : public EntityBullet {
 public:
  BulletHuoLong();
  float rotTime = 1;
  float leftTime = 2;
  float speedRandomRate = 1;

  // Once per object: the turn limit scaled by the row's param1 and a draw.
  void init() override;
  void resetDirection(platform::Vector2 dir) override;
  void updateMove(float dt) override;
};

// Heals the roles it touches by its damage; it stays where it was made and ends by its life time.
class BulletHeal : public EntityBullet {
 public:
  void start() override {}
  // No verdict, no hit used: it never dies by hits.
  void attackRole(EntityRole* role) override;
  void updateMove(float) override {}
};
