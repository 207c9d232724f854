/*
 * Drives a boss through two nested state machines, one for each value of stageState.
 * OnEntityLoaded collects the parts of the view, hooks up the contact callbacks and enters stage
 * 1. The setNextStage functions do the work of entering a state, while updateAlive runs the
 * current state each frame and moves on when its time or distance is reached. Contacts and hits
 * can cut a state short through the same entry functions. Both stages count down the shared
 * leftTime, so a timed state has to set it on entry. The last crack goes through dead, which opens
 * stage 2 instead of ending the boss.
 */
#include "combat/boss/Boss_04.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/fx/EffectComponents.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools3D.h"
#include "framework/ui/LayerMaskValue.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {
namespace tw = platform::tween;
using platform::Ptr;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

constexpr int kNormalDamage = 1;
constexpr float kTurnSpread = 45;
constexpr float kEmoPopTime = 0.3f;
constexpr float kWarnFlashTime = 0.15f;
constexpr int kWarnFlashes = 6;
constexpr float kCircleFar = 7;
constexpr float kCircleFade = 0.1f;
constexpr float kCircleScale = 1.2f;
constexpr float kShakeTime = 0.5f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeCount = 30;
constexpr platform::Color kWarnStart{1, 1, 1, 0.44705883f};
constexpr platform::Color kWarnEnd{1, 0, 0, 0.44705883f};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// Equal ends give 0 instead of a division by zero, and the result is clamped, so callers may pass
// values outside the range.
float inverseLerp(float a, float b, float v) { return a == b ? 0 : clamp01((v - a) / (b - a)); }
// sign(0) is 1.
float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

Hero* battleHero() { return GameManager::Inst ? GameManager::Inst->hero.get() : nullptr; }

// Accepts a null view, so the lookups in OnEntityLoaded need no check of their own.
platform::GameObject* child(platform::GameObject* view, const std::string& name) {
  return view ? ObjExtentions::FindChild(view, name) : nullptr;
}
}  // namespace

const float Boss_04::warnScale[3] = {3.0f, 2.0f, 1.5f};
const std::vector<Boss_04::RotStep> Boss_04::rotConfig1 = {{1, 360}, {1, -360}, {1, 270}, {1, -60}};
const std::vector<Boss_04::RotStep> Boss_04::rotConfig2 = {{1, -180}, {1, 180}, {2, -360}, {1, -120}, {1, 120}};
const std::vector<Boss_04::RotStep> Boss_04::rotConfig3 = {{0.8f, 180}, {0.8f, -180}, {0.8f, 270}, {0.8f, -270},
                                                           {0.8f, 180}, {0.5f, -270}, {0.8f, 180}, {2, -270}};

// Three cracks left give four swings in 4 s, two give five in 6 s, and every other count gets the
// eight swings of the last table, whose fastest turns 270 degrees in 0.5 s.
const std::vector<Boss_04::RotStep>& Boss_04::rotConfig(int cracksLeft) {
  if (cracksLeft == 3) return rotConfig1;
  if (cracksLeft == 2) return rotConfig2;
  return rotConfig3;
}

// ---- life -----------------------------------------------------------------------------------------

void Boss_04::init() {
  Boss::init();
  destoryWhenRemove = true;
}

void Boss_04::setBornPosition(Vector2) {
  // Sign and size are drawn separately, so neither coordinate falls between -2 and 2 and the egg
  // never starts near the origin.
  const float s1 = static_cast<float>(QFMath::randomPlusOrMinus());
  const float x = s1 * QFMath::random(2.0f, 7.0f);
  const float s2 = static_cast<float>(QFMath::randomPlusOrMinus());
  const float y = s2 * QFMath::random(2.0f, 4.0f);
  Boss::setBornPosition({x, y});
  // The view loaded before the egg was placed: its first jump is aimed from where it stands.
  if (stageState == 1 && stage1State == 0) setNextStageState1(0);
}

void Boss_04::OnEntityLoaded() {
  Boss::OnEntityLoaded();
  platform::GameObject* view = gameObject.get();
  // The callbacks sit on components of the view, so they hold the boss weakly and do nothing once
  // it is gone.
  std::weak_ptr<EntityBase> weak = weak_from_this();
  auto* arrow = child(view, "arrow");
  warnArrow = Ptr<Transform>::from(arrow ? arrow->transform() : nullptr);
  if (arrow)
    if (auto* col = arrow->getComponentInChildren<platform::physics::Collider2D>(true)) {
      // A relay already on the collider is reused, so loading the same view again does not stack a
      // second one.
      auto* relay = col->gameObject()->getComponent<BehaviourTrigger>();
      if (!relay) relay = col->gameObject()->addComponent<BehaviourTrigger>().get();
      relay->setTriggerCallback(
          [weak](platform::physics::Collider2D*) {
            auto self = weak.lock();
            if (!self) return;
            auto& egg = static_cast<Boss_04&>(*self);
            // Touching the arrow ends whatever the egg is doing and starts the one-second alarm of
            // state 5, after which it jumps away. The hatchling ignores the arrow.
            if (egg.stageState == 1) egg.setNextStageState1(5);
          },
          [](platform::physics::Collider2D*) {});
    }
  setArrowVisible(false);
  auto* circle = child(view, "circle");
  hurtCircle = Ptr<Transform>::from(circle ? circle->transform() : nullptr);
  hurtCircleRender = Ptr<platform::render::SpriteRenderer>::from(
      circle ? circle->getComponentInChildren<platform::render::SpriteRenderer>(true) : nullptr);
  if (auto* c = hurtCircle.get()) c->setLocalScale({kCircleScale, kCircleScale, 1});
  if (view) {
    auto* relay = view->getComponent<BehaviourCollision>();
    if (!relay) relay = view->addComponent<BehaviourCollision>().get();
    relay->setCollisionCallback(
        [weak](const platform::physics::Collision2D& c) {
          if (auto self = weak.lock()) static_cast<Boss_04&>(*self).onColEnter(c);
        },
        [](const platform::physics::Collision2D&) {});
  }
  auto* e = child(view, "emo");
  emo = Ptr<SpriteSwitcher>::from(e ? e->getComponent<SpriteSwitcher>() : nullptr);
  fx_yun = Ptr<platform::GameObject>::from(child(view, "fx_yun"));
  auto* speed = child(view, "fx_speedline");
  fx_speedline = Ptr<platform::render::ParticleSystem>::from(
      speed ? speed->getComponentInChildren<platform::render::ParticleSystem>(true) : nullptr);
  play("idle1", false);
  // Must stay last: entering stage 1 uses the arrow, circle and emo pointers gathered above.
  setNextStage(1);
}

void Boss_04::updateAlive(float dt) {
  if (stageState == 1)
    updateStage1(dt);
  else if (stageState == 2)
    updateStage2(dt);
  else
    return;
  updateSortOrder();
}

// ---- pieces of the view ---------------------------------------------------------------------------

void Boss_04::setArrowVisible(bool visible) {
  if (auto* a = warnArrow.get()) a->gameObject()->setActive(visible);
}

void Boss_04::updateArrow(float degrees) {
  if (auto* a = warnArrow.get()) a->setLocalEulerAngles({0, 0, degrees});
}

// Showing the icon that is already up does nothing, so states that ask for the same one do not
// replay the pop. A new icon first kills the running scale tween, which would otherwise keep
// writing the scale, then grows from zero to 1 with a slight overshoot.
void Boss_04::setEmo(int index) {
  auto* e = emo.get();
  if (!e || e->spriteIndex == index) return;
  e->setIndex(index);
  Transform* t = e->transform();
  tw::kill(t);
  t->setLocalScale(Vector3::zero());
  tw::scale(t, 1.0f, kEmoPopTime).setEase(tw::Ease::OutBack);
}

void Boss_04::setVelocity(Vector2 v) {
  if (auto* body = rigidBody.get()) body->setVelocity(v);
}

void Boss_04::play(const char* anim, bool loop) {
  if (auto* p = animPlayer.get()) p->play(anim, loop);
}

// Measures from the current positions, not from the value updateStage1 stored. Without a hero it
// falls back to that stored distance.
float Boss_04::heroDistance() const {
  Hero* h = battleHero();
  return h ? Vector2::distance(position(), h->position()) : distanceToHero;
}

// ---- stages ---------------------------------------------------------------------------------------

void Boss_04::setNextStage(int stage) {
  // Set before any state is entered, because hatchEffectDone can run inside setNextStageState2 and
  // checks it.
  stageState = stage;
  if (stage == 1) {
    curHurtCount = hurtCount;
    if (auto* c = hurtCircle.get()) c->gameObject()->setActive(true);
    isShotEnable = false;
    // Index 2 is the scale for three cracks left, 1.5; crack raises it to 2 and then 3 as the
    // shell gives way.
    if (auto* a = warnArrow.get()) a->setLocalScale({warnScale[2], warnScale[2], 1});
    // The egg starts by jumping away.
    setNextStageState1(0);
    return;
  }
  if (stage == 2) {
    showBossHp(true);
    if (auto* c = hurtCircle.get()) c->gameObject()->setActive(false);
    setArrowVisible(false);
    setEmo(1);
    setNextStageState2(0);
    isShotEnable = true;
  }
}

// Does the one-time work of entering an egg state; updateStage1 then runs it. Calling it with the
// current state starts that state afresh, which is how one swing follows another and how a blocked
// jump gets a new direction.
void Boss_04::setNextStageState1(int state) {
  stage1State = state;
  Hero* h = battleHero();
  const Vector2 hero = h ? h->position() : Vector2::zero();
  switch (state) {
    case 0: {
      // Picks a point in the quadrant opposite the hero. For a hero at (3, -1), x lies between -7
      // and -2 and y between 2 and 4.
      const Vector2 aim{-sign(hero.x) * QFMath::random(2.0f, 7.0f), -sign(hero.y) * QFMath::random(2.0f, 4.0f)};
      Vector2 d = QFMath::rotateDeg(aim - position(), QFMath::random(-kTurnSpread, kTurnSpread));
      // The jump multiplies this by the speed, so it has to be a unit vector; an egg exactly on
      // its target goes right.
      lookFacing = d.sqrMagnitude() > 0 ? d.normalized() : Vector2{1, 0};
      play("jump", true);
      setArrowVisible(false);
      updateViewDir();
      setEmo(1);
      break;
    }
    case 1: {
      setVelocity(Vector2::zero());
      const Vector2 away = position() - hero;
      if (away.sqrMagnitude() > 0) lookFacing = away.normalized();
      updateViewDir();
      leftTime = time2lookAtHero;
      // lookFacing points away from the hero, so half a turn is added to aim the arrow at it.
      // Start and end are equal because the arrow holds still until the first swing.
      startRotDeg = destRotDeg = Tools3D::worldDirToRotation(lookFacing) + 180;
      setArrowVisible(true);
      updateArrow(destRotDeg);
      play("idle1", true);
      setEmo(0);
      break;
    }
    case 2:
      leftTime = lerp(stayTimeMin, stayTimeMax, inverseLerp(1, 3, static_cast<float>(curHurtCount)));
      break;
    case 3: {
      const auto& table = rotConfig(curHurtCount);
      // The remainder keeps the index inside the table, whose length differs with the number of
      // cracks left.
      const RotStep& step = table[static_cast<size_t>(configIdx) % table.size()];
      maxTime = leftTime = step.duration;
      // Each swing starts where the last one ended. Angles add up without wrapping, so a step of
      // 360 is a real full turn; one pass through the first table (360, -360, 270, -60) leaves the
      // arrow 210 degrees further on.
      startRotDeg = destRotDeg;
      destRotDeg += step.degrees;
      configIdx = configIdx + 1 >= static_cast<int>(table.size()) ? 0 : configIdx + 1;
      setEmo(0);
      break;
    }
    // The egg cannot be cracked again during this second, since neither onColEnter nor
    // onHurtBefore accepts a hit in state 4.
    case 4:
      leftTime = 1;
      play("hurt", true);
      setEmo(2);
      setArrowVisible(false);
      break;
    case 5:
      leftTime = 1;
      setEmo(2);
      if (auto* a = warnArrow.get(); a && a->childCount() > 0)
        if (auto* r = a->getChild(0)->gameObject()->getComponent<platform::render::SpriteRenderer>()) {
          tw::kill(r);
          r->setColor(kWarnStart);
          // Six passes of 0.15 s take 0.9 s, so the flashing ends within the one-second state, and
          // an even number of passes brings the arrow back to its starting colour.
          tw::color(r, kWarnEnd, kWarnFlashTime).setLoops(kWarnFlashes, tw::LoopType::Yoyo);
        }
      break;
    default:
      break;
  }
}

void Boss_04::updateStage1(float dt) {
  updateDistanceToHero();
  // Shows how close the hero is to cracking range. The circle is opaque up to a distance of 1.7,
  // fades evenly and stays at 0.1 from 7.5 on; at 4.6 the alpha is 0.55.
  if (auto* r = hurtCircleRender.get())
    r->setColor({1, 1, 1, lerp(1, kCircleFade, inverseLerp(distance2hurt, kCircleFar, distanceToHero - 0.5f))});
  switch (stage1State) {
    case 0:
      setVelocity(lookFacing * moveSpeed.value());
      // The jump ends by distance, not by time. An egg that meets an obstacle first gets a new
      // direction from onColEnter.
      if (distanceToHero >= distance2stay) setNextStageState1(1);
      break;
    case 1:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) {
        // Each round of swings begins at the first step of its table, whatever step the previous
        // round was cut off at.
        configIdx = 0;
        setNextStageState1(3);
      }
      break;
    case 2:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) setNextStageState1(3);
      break;
    case 3:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      // Progress runs from 0 to 1 as leftTime falls from maxTime to 0. In a swing of 360 degrees
      // over 1 s, 0.25 s left puts the arrow 270 degrees past its start. The clamp makes the last
      // frame land exactly on destRotDeg, even when leftTime drops below zero.
      updateArrow(platform::Vector2::lerp({startRotDeg, 0}, {destRotDeg, 0}, 1 - inverseLerp(0, maxTime, leftTime)).x);
      if (leftTime <= 0) setNextStageState1(3);
      break;
    case 4:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) setNextStageState1(0);
      break;
    case 5:
      leftTime -= dt;
      if (leftTime <= 0) setNextStageState1(0);
      break;
    default:
      break;
  }
}

void Boss_04::setNextStageState2(int state) {
  stage2State = state;
  switch (state) {
    case 0: {
      play("small_idle", false);
      if (auto* c = collider2d.get()) {
        // The collider stays off while the boss hatches and already gets its new radius;
        // updateStage2 turns it on again when the change ends.
        c->setEnabled(false);
        if (auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(c)) circle->setRadius(kHatchRadius);
      }
      // Only holds state 0 open while the shell effect plays; hatchEffectDone replaces it with the
      // real time.
      leftTime = 1000;
      auto* broken = child(gameObject.get(), "fx_egg_broken");
      if (!broken) {
        // Without the shell effect the change starts at once rather than the hatchling standing
        // for 1000 s.
        hatchEffectDone();
        break;
      }
      broken->setActive(true);
      std::weak_ptr<EntityBase> weak = weak_from_this();
      auto fx = Ptr<platform::GameObject>::from(broken);
      Timer::callLater(
          kHatchEffectTime,
          [weak, fx] {
            // The effect object is destroyed even when the boss has gone in the meantime.
            if (auto* go = fx.get()) platform::GameObject::destroy(go);
            if (auto self = weak.lock()) static_cast<Boss_04&>(*self).hatchEffectDone();
          },
          fx);
      break;
    }
    case 1:
      if (auto* p = fx_speedline.get()) p->stop();
      play("idle2", true);
      if (auto* y = fx_yun.get()) y->setActive(false);
      leftTime = stayTime;
      break;
    case 2: {
      if (auto* p = fx_speedline.get()) p->play();
      play("run", true);
      Hero* h = battleHero();
      // The heading is taken once, here, so the hero can step out of the way of the charge.
      // Without a hero, or right on top of it, the last heading is kept.
      const Vector2 to = h ? h->position() - position() : Vector2::zero();
      if (to.sqrMagnitude() > 0) lookFacing = to.normalized();
      updateViewDir();
      if (auto* p = fx_speedline.get())
        if (Transform* parent = p->transform()->parent()) parent->setRight({lookFacing.x, lookFacing.y, 0});
      // Set once on entry: unlike the other states, the run does not write the velocity again in
      // updateStage2.
      setVelocity(lookFacing * moveSpeed.value());
      leftTime = runTime;
      break;
    }
    case 3:
      if (auto* p = fx_speedline.get()) p->stop();
      play("idle2", true);
      if (auto* y = fx_yun.get()) y->setActive(true);
      if (GameManager::Inst) GameManager::Inst->shake(kShakeTime, kShakeStrength, kShakeCount);
      leftTime = dizTime;
      break;
    default:
      break;
  }
}

void Boss_04::hatchEffectDone() {
  // The timer may fire after the boss has died or left this state, and must not restart the change
  // then.
  if (stageState != 2 || stage2State != 0 || isDead) return;
  auto* p = animPlayer.get();
  // State 0 now lasts as long as the change animation. Without a player it is 0 and the next
  // update moves on.
  leftTime = p ? p->getAnimDuration("change") : 0;
  if (p) p->play("change", "idle2", true);
}

void Boss_04::updateStage2(float dt) {
  switch (stage2State) {
    case 0:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) {
        setNextStageState2(1);
        if (auto* c = collider2d.get()) c->setEnabled(true);
      }
      break;
    case 1:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) setNextStageState2(2);
      break;
    case 2:
      leftTime -= dt;
      // A charge that meets no obstacle in its 2 s goes back to standing, so the boss is not dazed
      // and stays closed to bullets.
      if (leftTime <= 0) setNextStageState2(1);
      break;
    case 3:
      setVelocity(Vector2::zero());
      leftTime -= dt;
      if (leftTime <= 0) setNextStageState2(1);
      break;
    default:
      break;
  }
}

// ---- contacts and hits ----------------------------------------------------------------------------

void Boss_04::onColEnter(const platform::physics::Collision2D& collision) {
  platform::GameObject* other = collision.gameObject();
  if (!other || isDead) return;
  const int layer = other->layer();
  if (stageState == 1) {
    if (layer == LayerMaskValue::MapObs()) {
      setNextStageState1(0);
    } else if (layer == LayerMaskValue::Hero()) {
      if (stage1State == 2 || stage1State == 3)
        hurt(1, kNormalDamage, 0);
      else if (stage1State == 0)
        setNextStageState1(0);
    }
    return;
  }
  if (stageState == 2 && stage2State == 2 && layer == LayerMaskValue::MapObs()) {
    const float now = platform::Time::time();
    // Only the last obstacle is remembered. After a daze at time 100, the same one is ignored at
    // 105 and dazes again from 108; a different one dazes at once and takes its place.
    if (lastColObj.get() == other->transform() && now - lastColTime < kSameObstacleTime) return;
    lastColObj = Ptr<Transform>::from(other->transform());
    lastColTime = now;
    setNextStageState2(3);
  }
}

// Decides whether a bullet may count. The egg needs the hero within 1.2 and a swing in progress,
// so shots from afar are ignored; the hatchling takes hits only while dazed, in state 3.
int Boss_04::onHurtBefore(EntityBullet&) {
  if (stageState == 1) {
    if (heroDistance() > distance2hurt) return verdict(BulletAttackBefore::Ignore);
    return verdict(stage1State == 2 || stage1State == 3 ? BulletAttackBefore::Success : BulletAttackBefore::Ignore);
  }
  if (stageState == 2) return verdict(stage2State == 3 ? BulletAttackBefore::Success : BulletAttackBefore::Ignore);
  return verdict(BulletAttackBefore::Fail);
}

// Bullets and the hero's touch both end up here. The egg loses one crack per call and reports 1
// whatever the damage; HP and the boss bar change only after hatching.
float Boss_04::hurt(float damage, int type, int damageTag) {
  if (stageState == 1) {
    crack();
    return 1;
  }
  if (stageState != 2) return 0;
  const float taken = Boss::hurt(damage, type, damageTag);
  updateBossHp(leftHpPercent());
  return taken;
}

void Boss_04::crack() {
  const int c = curHurtCount;
  // The shell pieces are named by the count before the hit: the first crack hides h3, the last one
  // h1.
  if (c >= 1 && c <= 3)
    if (auto* h = child(gameObject.get(), "h" + std::to_string(c))) h->setActive(false);
  curHurtCount = c - 1;
  addHurtEffect();
  static const std::string hitSound = kHitSound;
  mgrSound::playSoundIfTimeout(hitSound, kHitSoundInterval);
  // Has to return before the scale lookup, where a count of 0 would read index -1. dead hatches
  // the egg here, because stageState is still 1.
  if (curHurtCount <= 0) {
    dead();
    return;
  }
  if (auto* a = warnArrow.get()) {
    const float s = warnScale[curHurtCount - 1];
    a->setLocalScale({s, s, 1});
  }
  setNextStageState1(4);
}

void Boss_04::dead() {
  if (stageState == 1) {
    setNextStage(2);
    return;
  }
  if (stageState != 2) return;
  // Read before Boss::dead, which may change the state, so that a repeated call does not hide the
  // bar again.
  const bool first = fsm.getState() != MonsterState::Dead;
  Boss::dead();
  // The bar goes with the boss, as with the other bosses.
  if (first) showBossHp(false);
}
