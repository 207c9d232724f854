// Small components that battle views carry: they follow, shake, play particles, aim a two-sided
// role view, stretch a sprite between two points, switch sprites and animate a slash. They run by
// themselves from their object's hooks; only SpriteSwitcher is called by program code.
//
// References to other objects of the view are child paths from the component's object in the
// prefab's fields ("" or missing: none, "." the object itself); a copy made by instantiate finds
// its own objects again when it wakes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class Sprite;
class Transform;
namespace render {
class Animator;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
}  // namespace render
}  // namespace platform
class SpriteSheetPlayer;

// Keeps its object at the target's position plus offset (1.1 below it once started).
class FollowTarget : public platform::Component {
 public:
  platform::Vector3 offset;
  platform::Ptr<platform::Transform> target;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void start() override;
  void update(float dt) override;

 private:
  std::string targetPath_;
};

// Shakes its object's position on request.
class GShake : public platform::PassiveComponent {
 public:
  // Fades out over `time`; randomness 90, no snapping.
  void SetForce(float time, float strength, int count);
};

// Plays or stops the first particle system of its object or children, with their children.
class PsPlayer : public platform::PassiveComponent {
 public:
  platform::Ptr<platform::render::ParticleSystem> ps;

  void awake() override;
  void play();
  void stop();
};

// A role view with a front and a back side, each with its animator and the children "gun" and
// "ShotPoint": the aim angle picks the side, turns the gun and mirrors the side; the shot point
// follows the gun.
class RoleAnimPlayer : public platform::Component {
 public:
  static constexpr const char* kStateParam = "state";
  static constexpr const char* kGunChild = "gun";
  static constexpr const char* kShotPointChild = "ShotPoint";

  platform::Ptr<platform::Transform> front, back, shotPoint;
  platform::Ptr<platform::render::Animator> frontAnim, backAnim;
  platform::Ptr<platform::Transform> frontGun, backGun, frontPoint, backPoint;
  int curAnimState = 0;
  platform::Ptr<platform::render::Animator> curAnim;
  platform::Ptr<platform::Transform> curGun, curPoint;
  bool isFront = true;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void update(float dt) override;
  // Sets the current side's integer "state" when it changes.
  void play(int animState);
  // Aim angle in degrees: within 90 of the right the back side shows.
  void updateDirection(float euler);

 private:
  void showSide(bool front);
  std::string frontPath_, backPath_, shotPointPath_;
};

// Stretches a sprite from its object to a target: the sprite's width covers the distance (plus
// `offset` at each end), centred half way and turned along the line.
class SpriteLineTool : public platform::Component {
 public:
  platform::Ptr<platform::Transform> tranRender;
  platform::Ptr<platform::render::SpriteRenderer> render;
  float offset = 0.01f;
  platform::Ptr<platform::Transform> target;
  // Draw size of the sprite unstretched: from the prefab, else its pixel size / 100 at creation.
  platform::Vector2 originSize;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void update(float dt) override;
  void updateSize();

 private:
  std::string tranRenderPath_, renderPath_, targetPath_;
  bool hasOriginSize_ = false;
};

// Shows one sprite of a list on a renderer.
class SpriteSwitcher : public platform::PassiveComponent {
 public:
  platform::Ptr<platform::render::SpriteRenderer> render;
  std::vector<std::shared_ptr<platform::Sprite>> sprites;
  int spriteIndex = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  // Ignored for an index outside the list or without a renderer.
  void setIndex(int index);

 private:
  std::string renderPath_;
};

// A slash: each time its object is enabled the node sweeps out, turns 100 degrees and comes back
// while turning on, drawing its trail.
class DaoGuang : public platform::PassiveComponent {
 public:
  static constexpr float kStartAngle = 50;
  // Twice the cosine of the start angle: the node's distance at both ends of the sweep.
  static constexpr float kEdgeDistance = 1.2855753f;
  static constexpr float kMoveTime = 0.0383022f;
  static constexpr float kTurnTime = 0.0218166f;
  static constexpr float kLastTurnAt = 0.0601188f;
  static constexpr float kEndAngle = -110;

  platform::Ptr<platform::Transform> node;
  platform::Ptr<platform::render::TrailRenderer> trail;
  platform::Vector3 direct{1, 0, 0};
  // Set in the view; the sweep does not read them.
  float start_rot = 0, far_dis = 0, move_speed = 0, node_len = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  // The node's current turn from `direct`, in degrees.
  float angle() const { return angle_; }

 private:
  void turnTo(float degrees);
  std::string nodePath_, trailPath_;
  float angle_ = 0;
  platform::tween::Sequence seq_;
};

// The saw's view parts; it does nothing by itself.
class DianJu : public platform::PassiveComponent {
 public:
  platform::Ptr<SpriteSheetPlayer> view;
  platform::Ptr<platform::GameObject> diFengUp, diFengMove;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;

 private:
  std::string viewPath_, upPath_, movePath_;
};

namespace EffectComponents {
// Registers the eight types by name for prefabs.
void registerTypes();
}  // namespace EffectComponents
