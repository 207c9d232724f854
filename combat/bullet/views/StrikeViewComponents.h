// Components that stage a strike on a bullet view by themselves: a warning or a falling object
// first, then the impact, switching the view's own hit collider on only at the impact where they
// have one. Each restarts whenever its object is enabled; the lightning bolts run while the battle
// is paused, the others stand still.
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
namespace render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace render
}  // namespace platform
class SpriteSheetPlayer;
class BulletYunShiAnim_small;

// A warning line, then a flash and a ray that fades; hits only while the flash is on.
class BulletJiGuangAnim : public platform::Component {
 public:
  static constexpr float maxYujingTime = 0.5f;
  static constexpr float maxShotTime1 = 0.06f;
  static constexpr float maxShotTime2 = 0.3f;
  platform::Ptr<platform::Transform> preRay, lightSprite, ray;
  platform::Ptr<platform::render::SpriteRenderer> rayRender;
  platform::Color startColor, destColor;
  platform::Ptr<platform::physics::Collider2D> col;
  platform::Ptr<platform::render::ParticleSystem> ps;
  platform::Vector3 lightOriginScale{1.5f, 6, 1}, rayOriginScale{0.1f, 35, 1};
  platform::Vector3 lightMaxScale{3, 6, 1}, rayMaxScale{1, 35, 1};
  float time = 0;
  // 0 warning, 1 flash, 2 fade, 3 done.
  int state = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  void apply(float a);
  std::string preRayPath_, lightPath_, rayPath_, colPath_, psPath_;
};

// A sword falling out of its portal; it hits once it lands.
class BulletJianZhenAnim : public platform::Component {
 public:
  static constexpr float flyTime = 0.3f;
  platform::Ptr<SpriteSheetPlayer> view, hole;
  platform::Ptr<platform::physics::Collider2D> col;
  platform::Vector3 holeOffset;
  // 0 appearing, 1 falling, 2 landed.
  int state = 0;
  platform::Vector3 startPos{0, 3, 0};
  float leftFlyTime = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string viewPath_, holePath_, colPath_;
};

// Thunder that gathers, falls and burns for half a second, leaving a crater.
class BulletLeiFaAnim : public platform::Component {
 public:
  static inline platform::Vector3 startPos{0, 3, 0};
  static constexpr float dropTime = 0.1f;
  static constexpr float kBurnTime = 0.5f;
  platform::Ptr<platform::Transform> yunShi;
  platform::Vector3 startScale{0, 4, 1}, endScale{4, 4, 1};
  platform::Ptr<SpriteSheetPlayer> ken;
  platform::Ptr<platform::physics::Collider2D> col;
  platform::Ptr<platform::GameObject> ps;
  float startDelay = 0.2f;
  float leftTime = 0;
  // 0 gathering, 1 falling, 2 burning, 3 done.
  int state = 0;

  void setDelayTime(float t);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string yunShiPath_, kenPath_, colPath_, psPath_;
  platform::tween::Tween colTween_;
};

// A lightning bolt dropping onto the spot and flickering; it runs while the battle is paused.
class BulletShanDianAnim : public platform::Component {
 public:
  static constexpr float shanDianTime = 0.15f;
  static constexpr float distance = 10;
  platform::Ptr<platform::GameObject> view;
  platform::Ptr<platform::render::SpriteRenderer> bottom, top;
  platform::Ptr<platform::Transform> root;
  float leftTime = 0;
  platform::Vector3 farPos;
  float leftBottomFlipTime = 0, leftTopFlipTime = 0;
  float leftShanDianTime = 0.3f;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string viewPath_, bottomPath_, topPath_, rootPath_;
  float shanDianLife_ = 0.3f;
};

// A bolt from above the top corners of the screen, left and right in turn across all bolts.
class BulletShanDianSuperAnim : public BulletShanDianAnim {
 public:
  static constexpr float kAboveTop = 3;
  static int sideIndex;
  platform::Ptr<platform::GameObject> effect;
  bool resetPos = false;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update(float dt) override;

 private:
  std::string effectPath_;
};

// A drop of holy water falling onto its pool, which appears when it lands.
class BulletShengShuiAnim : public platform::Component {
 public:
  static constexpr float kDropHeight = 5, kDropSpread = 5;
  platform::Ptr<platform::Transform> dropSprite, circleSprite;
  float dropTime = 0.5f;
  platform::Vector2 startPos;
  float leftDropTime = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string dropPath_, circlePath_;
};

// Five small meteors cloned from a template on a pentagon, falling 0.2 s apart in a random order.
class BulletYunShiAnim : public platform::Component {
 public:
  static constexpr int kCount = 5;
  static constexpr float kRadius = 0.8f, kStep = 0.2f;
  platform::Ptr<platform::GameObject> smallYunShi;
  std::vector<platform::Ptr<BulletYunShiAnim_small>> list;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;

 private:
  std::string smallPath_;
};

namespace BulletViewComponents {
// Registers the seventeen bullet view components by name for prefabs.
void registerTypes();
}  // namespace BulletViewComponents
