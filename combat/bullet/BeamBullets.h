// The sweeping beam, whose figure takes the hero's place, rises above it and sweeps a long beam
// back and forth below it once per bullet of the volley while the hero is invincible; and one link
// of a chain lightning, which strikes a point near its start and, 0.2 s later, sends the next link
// on to another monster within reach until its link count is spent. Neither flies.
#pragma once

#include <vector>

#include "battle/entity/EntityBullet.h"

namespace platform {
class GameObject;
class Transform;
namespace render {
class ParticleSystem;
}
}  // namespace platform
class Hero;

class BulletRay : public EntityBullet {
 public:
  static constexpr float fly_height = 2;
  static constexpr float ray_radius = 15;
  static constexpr float effect_time = 0.5f;
  static constexpr float start_deg = -150;
  static constexpr float end_deg = -210;
  // The width of one sweep.
  static constexpr float rot_deg = 60;
  static constexpr float fly_time = 0.5f;

  // 0 entering, 1 sweeping, 2 leaving, 3 finishing, 4 done, 8 back in the pool.
  int state = 0;
  float curTime = 0;
  // All the sweeps together.
  float moveTime = 0;
  platform::Ptr<platform::GameObject> heroView;
  // Carries the beam's hit collider at the beam's end.
  platform::Ptr<platform::Transform> colNode;
  std::vector<platform::Ptr<platform::render::ParticleSystem>> effects;
  platform::Ptr<platform::GameObject> view1;
  platform::Ptr<platform::GameObject> view2;
  platform::Ptr<platform::Transform> startEffect;
  platform::Ptr<platform::Transform> endEffect;
  // The figure standing in for the hero.
  platform::Ptr<SpriteSheetPlayer> heroAnimPlayer;
  std::vector<platform::Ptr<platform::render::ParticleSystem>> fx_smoke02;
  float hideTime = 0;
  float showTime = 0;
  // One sweep.
  float eachDeltaTime = 0;

  void unuse() override;
  void OnEntityLoaded() override;
  void onInit() override;
  // The beam is placed by its sweep, never aimed.
  void resetDirection(platform::Vector2) override {}
  void updateMove(float dt) override;

 private:
  // The hero the figure stands in for; null when the attacker is no hero.
  Hero* hero() const;
  void setEffectsOn(bool on);
  void onFigureAnimComplete(const std::string& name);
  // Shows the hero's own animations again.
  void clearHeroOverride();
};

class BulletRaySuper : public EntityBullet {
 public:
  static constexpr float randomRange = 3.1f;
  static constexpr float kCreatedFenLieTime = 0.4f;
  static constexpr float kStartedFenLieTime = 0.2f;

  // The hit area, kept on the target point.
  platform::Ptr<platform::Transform> col;
  platform::Vector3 target;
  // The target is chosen already.
  bool bFind = false;
  // Links still to send after this one (the weapon that fires the first link sets it).
  int bulletCount = 0;
  // Seconds until the next link.
  float leftFenLieTime = kCreatedFenLieTime;

  void unuse() override;
  void OnEntityLoaded() override;
  void start() override;
  void updateMove(float dt) override;

 private:
  void chooseTarget();
  void updateChain(float dt);
};
