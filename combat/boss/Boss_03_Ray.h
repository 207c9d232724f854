// The door boss's ray: an end point that shoots out towards the hero, then sweeps an arc one way and
// back, with a 2 s rest after each step, drawn by two flickering beams. The end point's trigger
// collider is on only while the ray shoots.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace platform {
class Sprite;
class Transform;
namespace physics {
class Collider2D;
}
namespace render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace render
}  // namespace platform

// One beam from its own object to `endPos`, toggling between its wide and narrow sprite every
// 0.1 s (also while the battle is paused).
class Boss_03_Ray_Line : public platform::Component {
 public:
  static constexpr float kBigWidth = 0.1f;
  static constexpr float kSmallWidth = 0.05f;
  static constexpr float kFlickerTime = 0.1f;

  platform::Ptr<platform::render::SpriteRenderer> render;
  std::shared_ptr<platform::Sprite> spriteBig, spriteSmall;
  platform::Ptr<platform::Transform> endPos;
  platform::Ptr<platform::render::ParticleSystem> effect;
  platform::Ptr<platform::Transform> tran_render;
  float curWidth = kSmallWidth;
  bool isBig = false;
  float leftTime = kFlickerTime;

  void setState(bool big);
  void switchState();
  void startMove();
  void endMove();

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void update(float dt) override;

 private:
  std::string renderPath_, endPath_, effectPath_;
};

class Boss_03_Ray_Anim : public platform::Component {
 public:
  static constexpr float stay_time = 2;
  static constexpr float move_speed = 1.5f;
  static constexpr float radius = 2.375f;
  static constexpr float near_distance = 1.36f;
  static constexpr float far_distance = 3;
  static constexpr float pre_time = 0.5f;
  static constexpr float kSweepDegrees = 36;

  platform::Ptr<platform::Transform> endNode;
  platform::Ptr<Boss_03_Ray_Line> leftLine, rightLine;
  platform::Ptr<platform::Transform> target;
  platform::Ptr<platform::physics::Collider2D> end_col;
  // The step the last nextState performed: -1 before the first, 0 aim, 1 sweep, 2 sweep back.
  int state = -1;
  float leftTime = 0;
  float rotTime = 2.3627396f;
  bool isShooting = false;

  // Restarts the cycle with an aim; none stops it after the running step.
  void setTarget(platform::Transform* t);
  void nextState();
  void moveEnd();

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onDisable() override;
  void update(float dt) override;

 private:
  void sweep(float from, float to);
  platform::Ptr<Boss_03_Ray_Anim> self() { return platform::Ptr<Boss_03_Ray_Anim>::from(this); }

  std::string endPath_, leftPath_, rightPath_, colPath_;
};
