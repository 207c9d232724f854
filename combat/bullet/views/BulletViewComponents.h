// Components that bullet views carry to animate themselves apart from the bullet's logic: a fade,
// afterimages, a random look, the whip's growth, the gear wheel, two spinners, three-phase sprite
// animations and the two falling meteors. They restart whenever their object is enabled (a pooled
// bullet view is enabled again at every reuse) and their frame steps stand still while the battle
// is paused. Steps stated per frame (turns, the gear's count and slide) follow the frame rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/GQueue.h"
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
class SpriteRenderer;
}
}  // namespace platform
class SpriteSheetPlayer;
class Timer;

// Fades its sprite in, holds it, and fades it out by the end of totalTime.
class BulletAlphaAnim : public platform::Component {
 public:
  float totalTime = 0.3f, fadeInTime = 0.03f, fadeOutTime = 0.1f;
  // 0 fading in, 1 shown, 2 fading out, 3 done.
  int state = 0;
  float curTime = 0;
  platform::Color startColor, endColor;
  platform::Ptr<platform::render::SpriteRenderer> render;

  // The alpha the fade reaches; the meteors and the thunder strike set it to 1 on their crater.
  void setStartAlpha(float alpha) { startColor.a = alpha; }

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;
};

// Afterimages trailing the object, each one the same number of frames behind its leader.
class BulletAnim_ChanYing : public platform::Component {
 public:
  static constexpr int kQueueCapacity = 64;
  std::vector<platform::Ptr<platform::Transform>> chanYing;
  std::vector<GQueue<platform::Vector3>> chanYingPos;
  float delayTime = 0.06f;
  float leftDelayTime = 0;
  float deg = 0;
  // Degrees per frame, clockwise.
  float rotateSpeed = 2;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::vector<std::string> paths_;
};

// Shows one random sprite of its player's first animation at every use.
class BulletAnim_RandomSprite : public platform::Component {
 public:
  platform::Ptr<SpriteSheetPlayer> player;

  void awake() override;
  void onEnable() override;
};

// The whip strike grows in from nothing over `time`, thinning to half alpha.
class BulletBianZiAnim : public platform::Component {
 public:
  float time = 0.2f;
  platform::Ptr<platform::render::SpriteRenderer> render;
  float leftTime = 0;
  platform::Vector2 originScale{1, 1};
  platform::Color originColor;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string renderPath_ = ".";
  float originZ_ = 1;
};

// A gear wheel that rolls in once, with afterimages that fade out and a trail.
class BulletChiLunAnim : public platform::Component {
 public:
  static constexpr const char* kTrailChild = "Trail";
  static constexpr int kSlowAfter = 200;
  static constexpr float kSlowSpeed = 0.001f;
  platform::Vector3 startPos{11, 0, 0};
  platform::Ptr<SpriteSheetPlayer> chilun;
  platform::Ptr<platform::Transform> tuoying;
  bool isRun = false;
  // Frames, not seconds.
  int lifeTime = 1500;
  // Units per frame.
  float speed = 0.002f;
  int leftTime = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void start() override;
  void update(float dt) override;

 private:
  void onChiLunEnd(const std::string& name);
  std::string chilunPath_, tuoyingPath_;
  std::shared_ptr<Timer> fadeTimer_;
};

// Spins its object by rotateSpeed degrees every frame.
class BulletSpinAnim : public platform::Component {
 public:
  float deg = 0;
  float rotateSpeed = 0;

  void setFields(const nlohmann::ordered_json& fields) override;
  void update(float dt) override;

 protected:
  explicit BulletSpinAnim(float speed) : rotateSpeed(speed) {}
  BulletSpinAnim(const BulletSpinAnim&) = default;
};

// The garlic aura's slow turn.
class BulletDaSuanAnim : public BulletSpinAnim {
 public:
  BulletDaSuanAnim() : BulletSpinAnim(0.6f) {}
  BulletDaSuanAnim(const BulletDaSuanAnim&) = default;
};

// The axe's spin.
class BulletFuTouAnim : public BulletSpinAnim {
 public:
  BulletFuTouAnim() : BulletSpinAnim(2) {}
  BulletFuTouAnim(const BulletFuTouAnim&) = default;
};

// "start" once, then "loop" until armed; an armed view plays "end" once when the time is up.
class BulletFullAnim : public platform::Component {
 public:
  static constexpr const char* kStart = "start";
  static constexpr const char* kLoop = "loop";
  static constexpr const char* kEnd = "end";
  platform::Ptr<SpriteSheetPlayer> player;
  // True until armed: the view loops until its bullet ends.
  bool bPlayEnd = true;
  float leftEndTime = 0;

  // Seconds of the player's "end".
  float endAnimTime() const;
  // Arms the end: it plays once `value` less the end's length has passed.
  void setTotalTime(float value);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string playerPath_;
};

// A big meteor falling on the bullet's spot: the hit collider is off until it lands.
class BulletYunShiAnim_big : public platform::Component {
 public:
  static inline platform::Vector3 startPos{0, 11, 0};
  static constexpr float kFallTime = 1;
  static constexpr float kSealAt = 0.7f;
  static constexpr float kBoomScale = 6, kBoomTime = 0.08f;
  platform::Ptr<SpriteSheetPlayer> yunShi, yinZhang, ken, boom;
  bool showYinZhang = false;
  platform::Ptr<platform::physics::Collider2D> col;
  float startDelay = 0.6f;
  float leftTime = 0;
  // 0 waiting, 1 falling, 2 landed.
  int state = 0;

  void setDelayTime(float t);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string yunShiPath_, yinZhangPath_, kenPath_, boomPath_, colPath_;
  platform::tween::Sequence boomSeq_;
};

// One small meteor of a meteor cluster; its group sets its delay after enabling it.
class BulletYunShiAnim_small : public platform::Component {
 public:
  static inline platform::Vector3 startPos{0, 11, 0};
  static constexpr float kFallTime = 0.5f;
  platform::Ptr<SpriteSheetPlayer> yunShi;
  platform::Ptr<platform::render::SpriteRenderer> shadow;
  platform::Ptr<SpriteSheetPlayer> ken;
  platform::Ptr<platform::physics::Collider2D> col;
  platform::Color startShadowAlpha{1, 1, 1, 0};
  platform::Color endShadowAlpha{1, 1, 1, 0.6f};
  float startDelay = 0;
  float leftTime = 0;
  int state = 0;

  void setDelayTime(float t);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void update(float dt) override;

 private:
  std::string yunShiPath_, shadowPath_, kenPath_, colPath_;
};

namespace bullet_views {
// The crater of a meteor or a thunder strike: active, stopped on a random frame of "ken", its fade
// reaching full alpha.
void showCrater(const platform::Ptr<SpriteSheetPlayer>& ken);
}  // namespace bullet_views
