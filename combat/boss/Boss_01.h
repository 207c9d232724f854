// The splitting acid boss (monster class 2): it hops towards the hero or a random point of the
// screen in a squash-and-stretch jump cycle that its view's Boss_Acid_Anim plays; bullets pass
// through it in the air. Killed by a hit it splits into two smaller pieces, down to the ninth
// generation; one line of pieces ends in the Heart, whose HP is the boss bar and whose death
// ends the current wave.
#pragma once

#include <functional>

#include "combat/boss/Boss.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
}

enum class Boss_Acid_Type : int {
  // A full piece that carries the heart line on.
  Parent = 0,
  // A hollow piece.
  Empty = 1,
  // The piece that holds the heart.
  Heart = 2,
};

// The jump cycle of the boss view: five steps chained by their tweens (1 launch, 2 move, 3 land,
// 4 recover, 0 crouch); while the body is in the air it calls onUpdateMove with the hop's
// progress. The tweens run on while the battle is paused; the steering does not, and the cycle
// waits before its recovery until the battle runs again.
class Boss_Acid_Anim : public platform::Component {
 public:
  platform::Ptr<platform::Transform> body, heart, bodyView, touchGround, touchGroundView, shadow;
  platform::Ptr<platform::GameObject> view1, view2;
  // The hop's steering, given its progress 0 to 1; unset: the view drifts by itself.
  std::function<void(float t)> onUpdateMove;
  // The step the next nextState performs.
  int state = 1;
  // The cycle has ended.
  bool stop = false;
  float jumpTime = 0.8f;
  float flyTime = 0.5f;
  float jumpHeight = 2;
  // Run the next step as soon as the battle runs again.
  bool autoNext = false;
  // The hop's horizontal move is running.
  bool updateMove = false;
  float moveTime = 0;

  // Performs step `state`, then moves on to the next (4 wraps to 0).
  void nextState();
  // Heart hides view1 and the ground contact; Empty hides view2.
  void setType(Boss_Acid_Type type);

  void setFields(const nlohmann::ordered_json& fields) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update(float dt) override;

 private:
  void launch();
  void move();
  void land();
  void recover();
  void crouch();
  void updateTouchGroupScale();
  platform::Ptr<Boss_Acid_Anim> self() { return platform::Ptr<Boss_Acid_Anim>::from(this); }

  std::string paths_[8];
};

class Boss_01 : public Boss {
 public:
  static constexpr float kBornScale = 1.5f;
  static constexpr float kPieceScale = 0.7f;
  static constexpr float kMinPieceScale = 0.3f;
  // A piece of a later generation dies without splitting.
  static constexpr int kLastSplitGeneration = 8;
  static constexpr int kHeartGeneration = 3;
  static constexpr float kBlockTime = 2;
  static constexpr int kHeroAimRate = 60;
  static constexpr float kAimJitter = 0.3f;
  static constexpr const char* kBodyChild = "body";
  static constexpr const char* kShadowChild = "shadow";

  platform::Ptr<Boss_Acid_Anim> bossAnim;
  int fenLieCount = 0;
  Boss_Acid_Type bossType() const { return bossType_; }
  // Also the view's look of that type.
  void setBossType(Boss_Acid_Type type);
  // Engine clock time until which bullets are absorbed.
  float wudiTime = 0;
  platform::Vector2 dir;

  void init() override;
  void unuse() override;
  // Starts the jump cycle; the first boss of a wave shows the bar.
  void setBornPosition(platform::Vector2 p) override;
  void OnEntityLoaded() override;
  int onHurtBefore(EntityBullet& bullet) override;
  // The hit that empties the HP splits the piece.
  float hurt(float damage, int type, int damageTag) override;
  void dead() override;

  void onUpdateMove(float t);
  platform::Vector2 getNextPos();

 protected:
  void updateAlive(float dt) override;
  void enterDead(const std::any& data) override;

 private:
  void split();
  Boss_Acid_Type bossType_ = Boss_Acid_Type::Parent;
};
