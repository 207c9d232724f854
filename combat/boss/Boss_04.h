// The egg boss (monster class 7), in two stages. The egg jumps away from the hero, aims a warning
// arrow at it and swings the arrow in set patterns; only a hero right beside it during the swing
// cracks it, and three cracks hatch it. The hatchling stands, charges at the hero and is dazed for a
// moment when it runs into a map obstacle; only then can it be hurt, and its HP is the boss bar.
#pragma once

#include <vector>

#include "combat/boss/Boss.h"

namespace platform {
class GameObject;
class Transform;
namespace physics {
struct Collision2D;
}
namespace render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace render
}  // namespace platform
class SpriteSwitcher;

class Boss_04 : public Boss {
 public:
  static constexpr float distance2hurt = 1.2f;
  static constexpr float distance2stay = 9;
  static constexpr float time2lookAtHero = 1;
  static constexpr float stayTimeMax = 3;
  static constexpr float stayTimeMin = 1;
  static constexpr int hurtCount = 3;
  static constexpr float stayTime = 2;
  static constexpr float runTime = 2;
  static constexpr float dizTime = 2;
  // The same obstacle does not daze again this soon (engine clock).
  static constexpr float kSameObstacleTime = 8;
  static constexpr float kHatchRadius = 1.2f;
  static constexpr float kHatchEffectTime = 0.7f;
  static constexpr const char* kHitSound = "LS_EnemyHit_v06-02.ogg";
  static constexpr float kHitSoundInterval = 0.1f;

  struct RotStep {
    float duration;
    float degrees;
  };
  // The arrow's scale by cracks left (index = cracks left - 1).
  static const float warnScale[3];
  static const std::vector<RotStep> rotConfig1, rotConfig2, rotConfig3;

  // 0 before loading, 1 egg, 2 hatched.
  int stageState = 0;
  platform::Ptr<platform::Transform> lastColObj;
  float lastColTime = 0;
  float leftTime = 0;
  float maxTime = 0;
  int stage1State = 0;
  int curHurtCount = 0;
  float startRotDeg = 0, destRotDeg = 0;
  int configIdx = 0;
  platform::Ptr<platform::Transform> warnArrow, hurtCircle;
  platform::Ptr<platform::render::SpriteRenderer> hurtCircleRender;
  platform::Ptr<SpriteSwitcher> emo;
  int stage2State = -1;
  platform::Ptr<platform::GameObject> fx_yun;
  platform::Ptr<platform::render::ParticleSystem> fx_speedline;

  void setNextStage(int stage);
  void setNextStageState1(int state);
  void setNextStageState2(int state);
  void setArrowVisible(bool visible);
  void updateArrow(float degrees);
  void setEmo(int index);
  void onColEnter(const platform::physics::Collision2D& collision);
  // The swing table for that many cracks left.
  static const std::vector<RotStep>& rotConfig(int cracksLeft);

  void init() override;
  // The given position is ignored: a random point 2 to 7 left or right and 2 to 4 up or down.
  void setBornPosition(platform::Vector2 p) override;
  void OnEntityLoaded() override;
  int onHurtBefore(EntityBullet& bullet) override;
  // In the egg a crack, whatever the damage.
  float hurt(float damage, int type, int damageTag) override;
  // In the egg it only hatches it.
  void dead() override;

 protected:
  void updateAlive(float dt) override;

 private:
  void updateStage1(float dt);
  void updateStage2(float dt);
  void crack();
  void hatchEffectDone();
  void setVelocity(platform::Vector2 v);
  void play(const char* anim, bool loop);
  float heroDistance() const;
};
