// The view components of the saw ring and the black hole: the ring of blades cloned from two
// templates and turned by its bullet, and the hole that drifts to its spot, winds up and blasts.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
class Transform;
namespace physics {
class Collider2D;
}
}  // namespace platform
class SpriteSheetPlayer;

// Two rings of blades: the inner one turning with curRad, the outer one, a little wider, the other
// way. Blades are clones of the two hidden templates, added as the count grows, never removed.
class BulletDianJuAnim : public platform::Component {
 public:
  static constexpr float kOuterGap = 0.8f;
  platform::Ptr<platform::GameObject> insideTemplate, outsideTemplate;
  std::vector<platform::Ptr<platform::Transform>> insideList, outsideList;
  // Ring angle, radians.
  float curRad = 0;
  // Blades per ring.
  int curCount = 0;
  // Spacing of the blades, radians.
  float deltaDeg = 0;
  float radius = 0;
  // Radians per second.
  float rotSpeed = 0;

  // Restarts the ring at angle 0 with `count` blades per ring at radius `r` (a smaller count keeps
  // the blades there are, evenly spaced).
  void init(int count, float r, float speed);
  // Turns the ring by dt and places every blade.
  void updatePosition(float dt);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;

 private:
  void place();
  std::string insidePath_, outsidePath_;
};

// The black hole: "start" then "run" while it drifts to its spot, a slowing spin on "boomBefore",
// then the blast, whose collider shrinks away over half a second.
class BulletHeiDongAnim : public platform::Component {
 public:
  // The drift ends this long before the bullet: the wind-up, the blast and a moment after it.
  static constexpr float kStopBeforeEnd = 1.5f;
  static constexpr float kWindUpTime = 0.5f, kBlastTime = 0.5f;
  static constexpr int kWindUpFps = 10, kBlastFps = 20;
  // Degrees of turn per second of wind-up left.
  static constexpr float kSpinDeg = -1500;
  platform::Ptr<SpriteSheetPlayer> view, boom;
  platform::Ptr<platform::physics::Collider2D> col;
  // 0 travelling, 2 winding up, 3 blasting, 4 done.
  int state = 0;
  float leftTime = 0;

  // Drifts to `dest` over `time` less kStopBeforeEnd, then winds up (at once when that is 0 or less).
  void startRun(platform::Vector3 dest, float time);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update(float dt) override;

 private:
  void onViewComplete(const std::string& name);
  void windUp();
  void setColScale(float k);
  std::string viewPath_, boomPath_, colPath_;
  // The hole's frame rate in the asset: the wind-up and the blast change it.
  int viewFps_ = 0;
  platform::tween::Tween moveTween_;
};

namespace AreaViewComponents {
// Registers the components above by name.
void registerTypes();
}  // namespace AreaViewComponents
