// The door boss (monster class 5): it stands at the top of the map while its two hands take turns
// slamming down where the hero stands. A hand that lands on its own touch pad lights that side;
// with both sides lit the door in its body opens, and only then do bullets hurt it. A ray sweeps
// in front of it (Boss_03_Ray.h). The hands, lights and door are the view's components; the
// entity hands them the hero and judges the bullets.
#pragma once

#include <functional>
#include <string>

#include "combat/boss/Boss.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
namespace physics {
class Collider2D;
}
namespace render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace render
}  // namespace platform
class SpriteSheetPlayer;
class Boss_03_Ray_Anim;

// One hand: it rises over 1 s following its target for the first 0.85 s of the slam, falls in
// 0.15 s and rests 2 s before it may start again.
class Boss_03_Hand_Anim : public platform::Component {
 public:
  static constexpr float up_time = 1;
  static constexpr float up_height = 1.4f;
  static constexpr float down_time = 0.15f;
  static constexpr float stay_time = 2;
  static constexpr float leave_target_time = 0.3f;
  // The hero has the slam's last 0.3 s to step away.
  static constexpr float kFollowTime = up_time + down_time - leave_target_time;

  platform::Ptr<platform::Transform> shadowNode, handNode;
  platform::Ptr<platform::render::ParticleSystem> handEffect;
  // false when the hand lifts, true when it lands.
  std::function<void(bool down)> onTouched;
  bool isMoving = false;
  platform::Ptr<platform::Transform> destTarget;
  platform::Vector3 startPos;
  // Engine clock: it runs on while the battle is paused.
  float nextMoveTime = 0;
  float usedTime = 0;

  bool isMoveable() const;
  // Starts a slam at `target` once nextMoveTime has passed.
  void moveToTarget(platform::Transform* target);
  void moveHand();

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update(float dt) override;

 private:
  void upHand();
  void downHand();
  void handDownFinish();
  platform::Ptr<Boss_03_Hand_Anim> self() { return platform::Ptr<Boss_03_Hand_Anim>::from(this); }

  std::string shadowPath_, handPath_, effectPath_;
};

// The hands' choice, the two sides' lights and the door.
class Boss_03_Anim : public platform::Component {
 public:
  static constexpr float touch_dis = 1.4f;
  // The hands stay still while the hero is farther above or below the boss.
  static constexpr float kReachHeight = 9;
  static constexpr float kLightTime = 0.3f;
  static constexpr float kDoorTime = 0.2f;
  static constexpr float kDoorOpenX = 0.12f;
  static constexpr float kDoorClosedX = 0.035f;

  platform::Ptr<platform::render::SpriteRenderer> left_light_shouder, left_light_body, left_light_ground, left_light_touch;
  platform::Ptr<platform::render::SpriteRenderer> right_light_shouder, right_light_body, right_light_ground, right_light_touch;
  platform::Ptr<SpriteSheetPlayer> left_touch_player, right_touch_player;
  platform::Ptr<Boss_03_Hand_Anim> left_hand, right_hand;
  platform::Ptr<platform::physics::Collider2D> left_hand_col, right_hand_col;
  platform::Ptr<Boss_03_Ray_Anim> rayAnim;
  platform::Ptr<platform::Transform> left_door, right_door;
  platform::Ptr<platform::Transform> target;
  bool isDoorOpen = false;
  bool leftLightState = false;
  bool rightLightState = false;
  platform::Color darkColor{1, 1, 1, 0};

  // Also the ray's target; none switches both hand colliders off.
  void setTarget(platform::Transform* t);
  void onTouched(bool left, bool down);
  void openDoor();
  void closeDoor();

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void update(float dt) override;

 private:
  void setLights(bool left, bool lit, bool tween);
  std::string paths_[20];
};

class Boss_03 : public Boss {
 public:
  static constexpr float kBornX = 0;
  static constexpr float kBornY = 12;
  // Bullets farther from the boss's centre than this fly on.
  static constexpr float kDoorReach = 2;
  static constexpr float kRemoveTime = 5;

  platform::Ptr<Boss_03_Anim> bossAnim;

  void reuse() override;
  void unuse() override;
  // The given position is ignored: the boss stands at (0, 12).
  void setBornPosition(platform::Vector2 p) override;
  void OnEntityLoaded() override;
  void updateSortOrder() override {}
  int onHurtBefore(EntityBullet& bullet) override;
  float hurt(float damage, int type, int damageTag) override;
  void dead() override;

 protected:
  void updateAlive(float) override {}
  void enterDead(const std::any& data) override;

 private:
  void setTarget(bool hero);
};
