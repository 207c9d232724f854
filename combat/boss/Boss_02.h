// The circling boss (monster class 3): it moves from point to point on a circle of radius 4
// round the hero, 45 degrees further each time, and fires its weapon once at each stop. It turns
// its body towards the hero while it moves and can be hurt only from behind, and never while the
// hero stands next to it. It goes back to the monster pool when it dies.
#pragma once

#include <memory>

#include "combat/boss/Boss.h"

namespace platform {
class Material;
class Transform;
}  // namespace platform

class Boss_02 : public Boss {
 public:
  static constexpr float move_time = 5;
  static constexpr float stay_time = 2;
  static constexpr float rot_speed = 0.9f;
  static constexpr float kCircleRadius = 4;
  static constexpr float kColliderRadius = 1.5f;
  // An attacker this close is never let through.
  static constexpr float kCloseDistance = 1.5f;
  // Bullets from the front side of this dot product are spent.
  static constexpr float kBackDot = -0.1f;
  static constexpr float kFlashTime = 0.15f;
  static constexpr const char* kWeaponId = "b_102";
  static constexpr const char* kBodyChild = "bodyNode";
  static constexpr const char* kShadowChild = "shadowNode";
  static constexpr const char* kPhantomChild = "phantom";

  platform::Vector3 targetPos;
  platform::Ptr<platform::Transform> body, shadow;
  std::shared_ptr<EntityWeapon> weapon;
  // Shared by the phantom's renderers: its tint is the hit flash.
  std::shared_ptr<platform::Material> bodyMat;
  // The next circle point, 0 to 8 (0 and 8 are both straight above the hero).
  int dirState = 0;
  // 0 moving, 1 staying.
  int moveState = 0;
  float leftTime = 0;

  // The given position is ignored: 4 above the hero, heading for the 45 degree point.
  void setBornPosition(platform::Vector2 p) override;
  void OnEntityLoaded() override;
  int onHurtBefore(EntityBullet& bullet) override;
  float hurt(float damage, int type, int damageTag) override;
  void dead() override;
  void addHurtEffect() override;

  // The circle point of dirState, which then moves on.
  platform::Vector3 getNextPos();
  void updateRotToHero(float dt, bool immediately = false);

 protected:
  void updateHurt(float dt) override;
  void enterAlive(const std::any& data) override;
  void updateAlive(float dt) override;

 private:
  void setFlash(const platform::Color& c);
};
