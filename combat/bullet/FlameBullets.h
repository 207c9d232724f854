// Flames drawn at their shooter that burn what is inside them: one that turns with its role's
// facing and burns only between its "start" and "end" animations, and a larger mirrored one whose
// hit area grows in with "start" and which burns each role on its own timer.
#pragma once

#include "battle/entity/EntityBullet.h"
#include "combat/bullet/AreaBullets.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
namespace render {
class ParticleSystem;
}
}  // namespace platform

class BulletPenHuo : public EntityBullet {
 public:
  static constexpr float startTime = 0.2f;
  static constexpr float endTime = 0.4f;

  // Running time at which the flame ends.
  float startEndTime = 0;
  float curTime = 0;
  // 0 burning, 1 ending.
  int curState = 0;

  void onInit() override;
  // Its row is a ray: the per-frame step turns the flame with its attacker and ends it in time.
  void updateRay(float dt) override;

 private:
  void onAnimComplete(const std::string& name);
};

class BulletPenHuoSuper : public BulletDaSuan {
 public:
  platform::Ptr<platform::Transform> colNode;
  platform::Ptr<platform::render::ParticleSystem> effect;
  // Seconds until the flame ends.
  float leftTime = 0;

  void OnEntityLoaded() override;
  // The flame keeps its drawing order.
  void updateSortOrder() override {}
  void onInit() override;
  void unuse() override;
  // Never moves: counts the flame down and mirrors it with its attacker.
  void updateFlyMove(float dt) override;

 private:
  bool ended_ = false;
  platform::tween::Tween colTween_;
};
