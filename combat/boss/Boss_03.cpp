/*
 * Drives the fight in three layers. The entity passes the hero's transform to Boss_03_Anim, which
 * picks a hand and listens for its lift and landing, while each hand runs its slam as a chain of
 * tween callbacks. Landings set two light flags, both flags together set isDoorOpen, and the
 * entity reads that flag when a bullet arrives. A null target stops new slams and ray steps but
 * lets a slam under way come down. Parts are looked up by paths read in setFields, so that has to
 * run before awake, and setTarget has no effect until OnEntityLoaded has found bossAnim.
 */
#include "combat/boss/Boss_03.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "combat/boss/Boss_03_Ray.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/RenderTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {
namespace tw = platform::tween;
using platform::Ptr;
using platform::Transform;
using platform::Vector3;
using Ease = platform::tween::Ease;

constexpr int kNormalDamage = 1;
constexpr float kPi = 3.14159265f;
constexpr float kShakeTime = 0.3f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeCount = 20;
constexpr platform::Color kWhite{1, 1, 1, 1};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Equal bounds give 0 instead of a division by zero; values outside the range end up at 0 or 1.
float inverseLerp(float a, float b, float v) { return a == b ? 0 : clamp01((v - a) / (b - a)); }
// Slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5 and 1 gives 1.
float sineInOut(float k) { return (1 - std::cos(kPi * k)) / 2; }

// An empty path finds nothing and "." means the component's own object, so a part left out of the
// fields stays null and its users have to check for that.
Transform* findPath(const platform::Component& c, const std::string& path) {
  if (path.empty() || !c.transform()) return nullptr;
  return path == "." ? c.transform() : c.transform()->find(path);
}

template <class T>
Ptr<T> findOn(const platform::Component& c, const std::string& path) {
  Transform* t = findPath(c, path);
  return Ptr<T>::from(t ? t->gameObject()->getComponent<T>() : nullptr);
}
}  // namespace

// ---- Boss_03_Hand_Anim --------------------------------------------------------------------------

void Boss_03_Hand_Anim::setFields(const nlohmann::ordered_json& f) {
  platform::fields::read(f, "shadowNode", shadowPath_);
  platform::fields::read(f, "handNode", handPath_);
  platform::fields::read(f, "handEffect", effectPath_);
}

// Parts that are already set are kept; only the null ones are looked up.
void Boss_03_Hand_Anim::awake() {
  if (!shadowNode) shadowNode = Ptr<Transform>::from(findPath(*this, shadowPath_));
  if (!handNode) handNode = Ptr<Transform>::from(findPath(*this, handPath_));
  if (!handEffect) handEffect = findOn<platform::render::ParticleSystem>(*this, effectPath_);
}

void Boss_03_Hand_Anim::onEnable() {
  if (auto* e = handEffect.get()) e->stop();
}

void Boss_03_Hand_Anim::onDisable() {
  tw::kill(transform());
  if (auto* h = handNode.get()) tw::kill(h);
}

bool Boss_03_Hand_Anim::isMoveable() const { return platform::Time::time() >= nextMoveTime; }

// A call during a slam or the rest after it is dropped, not queued, so the caller has to ask again
// on a later frame.
void Boss_03_Hand_Anim::moveToTarget(Transform* target) {
  if (!isMoveable()) return;
  destTarget = Ptr<Transform>::from(target);
  moveHand();
}

// Starts the slam without asking isMoveable. The next start is booked 1 + 0.15 + 2 = 3.15 s ahead,
// and the lift is reported at once, so the side's light and collider go off as the hand leaves the
// ground.
void Boss_03_Hand_Anim::moveHand() {
  isMoving = true;
  usedTime = 0;
  nextMoveTime = platform::Time::time() + up_time + down_time + stay_time;
  upHand();
  if (onTouched) onTouched(false);
}

// The rise moves handNode inside this object, while update moves the object itself towards the
// target; the two add up to an arc. The callback goes through a weak handle because the component
// may be gone when the tween ends.
void Boss_03_Hand_Anim::upHand() {
  startPos = transform()->position();
  if (auto* h = handNode.get())
    tw::localMove(h, {0, up_height, 0}, up_time).setEase(Ease::InOutSine).onComplete([s = self()] {
      if (auto* a = s.get()) a->downHand();
    });
  else
    downHand();
}

// The effect plays only during the fall: it starts here and handDownFinish stops it.
void Boss_03_Hand_Anim::downHand() {
  if (auto* e = handEffect.get()) e->play();
  if (auto* h = handNode.get())
    tw::localMove(h, Vector3::zero(), down_time).setEase(Ease::InSine).onComplete([s = self()] {
      if (auto* a = s.get()) a->handDownFinish();
    });
  else
    handDownFinish();
}

void Boss_03_Hand_Anim::handDownFinish() {
  isMoving = false;
  if (auto* e = handEffect.get()) e->stop();
  // Never earlier than the slam's start + 3.15 s: the tweens end on whole frames.
  nextMoveTime = std::max(nextMoveTime, platform::Time::time() + stay_time);
  // Lets go of the hero, so update leaves the hand where it landed until the next slam.
  destTarget.reset();
  if (onTouched) onTouched(true);
  if (GameManager::Inst) GameManager::Inst->shake(kShakeTime, kShakeStrength, kShakeCount);
}

void Boss_03_Hand_Anim::update(float dt) {
  if (auto* t = destTarget.get()) {
    usedTime += dt;
    // The blend runs from the fixed start to the target's current position, so the hand keeps up
    // with a moving hero: at 0.425 s it is halfway there. After 0.85 s nothing moves it sideways
    // and the landing spot is settled.
    if (usedTime <= kFollowTime)
      transform()->setPosition(Vector3::lerp(startPos, t->position(), sineInOut(clamp01(usedTime / kFollowTime))));
  }
  if (auto* s = shadowNode.get()) {
    const float y = handNode ? handNode->localPosition().y : 0;
    // The shadow shrinks as the hand rises: scale 1 on the ground, 0.65 at height 0.7 and 0.3 at
    // the full 1.4.
    const float k = 1 + (0.3f - 1) * inverseLerp(0, up_height, y);
    s->setLocalScale({k, k, 1});
  }
}

// ---- Boss_03_Anim -------------------------------------------------------------------------------

namespace {
// The view's paths of the parts, in this order.
const char* const kAnimParts[20] = {
    "left_light_shouder", "left_light_body",   "left_light_ground",  "left_light_touch", "right_light_shouder",
    "right_light_body",   "right_light_ground", "right_light_touch", "left_touch_player", "right_touch_player",
    "left_hand",          "right_hand",         "left_hand_col",     "right_hand_col",   "rayAnim",
    "left_door",          "right_door",         "",                  "",                 ""};
}  // namespace

void Boss_03_Anim::setFields(const nlohmann::ordered_json& f) {
  // The index in kAnimParts is also the index in paths_, and awake uses the same numbers, so a
  // reordered name would bind the wrong part. The three blank entries at the end are not read.
  for (int i = 0; i < 17; ++i) platform::fields::read(f, kAnimParts[i], paths_[i]);
  platform::fields::read(f, "darkColor", darkColor);
}

void Boss_03_Anim::awake() {
  using platform::render::SpriteRenderer;
  Ptr<SpriteRenderer>* lights[8] = {&left_light_shouder, &left_light_body,   &left_light_ground,  &left_light_touch,
                                    &right_light_shouder, &right_light_body, &right_light_ground, &right_light_touch};
  for (int i = 0; i < 8; ++i)
    if (!*lights[i]) *lights[i] = findOn<SpriteRenderer>(*this, paths_[i]);
  if (!left_touch_player) left_touch_player = findOn<SpriteSheetPlayer>(*this, paths_[8]);
  if (!right_touch_player) right_touch_player = findOn<SpriteSheetPlayer>(*this, paths_[9]);
  if (!left_hand) left_hand = findOn<Boss_03_Hand_Anim>(*this, paths_[10]);
  if (!right_hand) right_hand = findOn<Boss_03_Hand_Anim>(*this, paths_[11]);
  if (!left_hand_col) left_hand_col = findOn<platform::physics::Collider2D>(*this, paths_[12]);
  if (!right_hand_col) right_hand_col = findOn<platform::physics::Collider2D>(*this, paths_[13]);
  if (!rayAnim) rayAnim = findOn<Boss_03_Ray_Anim>(*this, paths_[14]);
  if (!left_door) left_door = Ptr<Transform>::from(findPath(*this, paths_[15]));
  if (!right_door) right_door = Ptr<Transform>::from(findPath(*this, paths_[16]));
  // The view may outlive this component's owner: the callbacks hold it weakly.
  auto me = Ptr<Boss_03_Anim>::from(this);
  if (auto* h = left_hand.get())
    h->onTouched = [me](bool down) {
      if (auto* a = me.get()) a->onTouched(true, down);
    };
  if (auto* h = right_hand.get())
    h->onTouched = [me](bool down) {
      if (auto* a = me.get()) a->onTouched(false, down);
    };
  // Both sides start dark without a fade, in line with the two light flags, which start false.
  setLights(true, false, false);
  setLights(false, false, false);
}

void Boss_03_Anim::setTarget(Transform* t) {
  target = Ptr<Transform>::from(t);
  if (auto* r = rayAnim.get()) r->setTarget(t);
  // onTouched ignores reports while there is no target, so a hand collider left on here would not
  // be switched off by the next landing.
  if (t) return;
  for (auto* c : {left_hand_col.get(), right_hand_col.get()})
    if (c) c->setEnabled(false);
}

// Asks for a slam every frame and leaves the timing to the hand's isMoveable. With this object at
// y 12, the hands act while the hero's y is between 3 and 21.
void Boss_03_Anim::update(float) {
  auto* t = target.get();
  if (!t || GameManager::isPause()) return;
  const Vector3 hero = t->position();
  if (std::fabs(hero.y - transform()->position().y) > kReachHeight) return;
  // The side is chosen by the hero's world x against 0, which is also the boss's own x; exactly 0
  // goes to the left hand.
  Boss_03_Hand_Anim* hand = hero.x > 0 ? right_hand.get() : left_hand.get();
  Boss_03_Hand_Anim* other = hero.x > 0 ? left_hand.get() : right_hand.get();
  // Only one hand is in the air at a time. The other hand's rest does not count: once the left has
  // landed, the right may start at once if the hero has crossed over.
  if (!hand || !hand->isMoveable() || (other && other->isMoving)) return;
  hand->moveToTarget(t);
}

// Turns a hand's lift or landing into collider, light and door state. A side stays lit from a
// landing on its pad until that same hand lifts again, so the door is open only while both hands
// rest on their pads.
void Boss_03_Anim::onTouched(bool left, bool down) {
  // A slam that was under way when the boss lost its target lands without lighting anything.
  if (!target) return;
  // The collider is on while the hand lies on the ground and off from lift to landing.
  if (auto* c = (left ? left_hand_col : right_hand_col).get()) c->setEnabled(down);
  bool& state = left ? leftLightState : rightLightState;
  const bool before = state;
  if (!down) {
    state = false;
  } else {
    Boss_03_Hand_Anim* hand = (left ? left_hand : right_hand).get();
    SpriteSheetPlayer* pad = (left ? left_touch_player : right_touch_player).get();
    // Measured from the hand's own object, which update moved after the hero, not from handNode. A
    // landing more than 1.4 from the pad leaves the side dark.
    if (hand && pad && Vector3::distance(hand->transform()->position(), pad->transform()->position()) <= touch_dis)
      state = true;
  }
  // The fade runs only on a real change; a second miss in a row would otherwise flash a dark side
  // white before fading it again.
  if (state != before) setLights(left, state, true);
  if (leftLightState && rightLightState)
    openDoor();
  else
    closeDoor();
}

void Boss_03_Anim::setLights(bool left, bool lit, bool tween) {
  using platform::render::SpriteRenderer;
  SpriteRenderer* side[4] = {(left ? left_light_shouder : right_light_shouder).get(), (left ? left_light_body : right_light_body).get(),
                             (left ? left_light_ground : right_light_ground).get(), (left ? left_light_touch : right_light_touch).get()};
  for (SpriteRenderer* r : side) {
    if (!r) continue;
    // A fade still running would go on writing its own colour over the one set below.
    tw::kill(r);
    if (!tween) {
      r->setColor(lit ? kWhite : darkColor);
      continue;
    }
    // The fade starts from the opposite colour whatever the renderer shows now, so an interrupted
    // fade jumps to its full start value first.
    r->setColor(lit ? darkColor : kWhite);
    tw::color(r, lit ? kWhite : darkColor, kLightTime);
  }
}

// The flag flips before the 0.2 s slide, so bullets count from the moment the doors begin to part,
// and in closeDoor they stop counting as soon as the doors begin to shut. The early return keeps
// repeated calls from restarting the slide.
void Boss_03_Anim::openDoor() {
  if (isDoorOpen) return;
  isDoorOpen = true;
  if (auto* d = left_door.get()) tw::localMoveX(d, -kDoorOpenX, kDoorTime);
  if (auto* d = right_door.get()) tw::localMoveX(d, kDoorOpenX, kDoorTime);
}

void Boss_03_Anim::closeDoor() {
  if (!isDoorOpen) return;
  isDoorOpen = false;
  if (auto* d = left_door.get()) tw::localMoveX(d, -kDoorClosedX, kDoorTime);
  if (auto* d = right_door.get()) tw::localMoveX(d, kDoorClosedX, kDoorTime);
}

// ---- Boss_03 ------------------------------------------------------------------------------------

void Boss_03::setTarget(bool hero) {
  // Before the view is loaded there is nothing to aim, so a call from reuse is lost then;
  // OnEntityLoaded makes it again.
  auto* a = bossAnim.get();
  if (!a) return;
  GameManager* gm = GameManager::Inst;
  a->setTarget(hero && gm && gm->hero ? gm->hero->transform() : nullptr);
}

void Boss_03::reuse() {
  Boss::reuse();
  setTarget(true);
}

void Boss_03::unuse() {
  Boss::unuse();
  setTarget(false);
}

void Boss_03::setBornPosition(platform::Vector2) {
  Boss::setBornPosition({kBornX, kBornY});
  // The view loads before it is placed: the ray's first aim is taken again from where it stands.
  if (!isDead) setTarget(true);
}

void Boss_03::OnEntityLoaded() {
  Boss::OnEntityLoaded();
  platform::GameObject* view = gameObject.get();
  if (!view) return;
  bossAnim = Ptr<Boss_03_Anim>::from(view->getComponentInChildren<Boss_03_Anim>(true));
  std::weak_ptr<EntityBase> weak = weak_from_this();
  // Every collider of the view, inactive ones included, hurts the hero through the same callback.
  // An object that already has a relay keeps it, so two colliders on one object share one.
  for (auto* col : view->getComponentsInChildren<platform::physics::Collider2D>(true)) {
    platform::GameObject* go = col->gameObject();
    auto* relay = go->getComponent<BehaviourTrigger>();
    if (!relay) relay = go->addComponent<BehaviourTrigger>().get();
    relay->setTriggerCallback(
        [weak](platform::physics::Collider2D* other) {
          // The view's relay may still fire after the entity is gone; the weak pointer then fails
          // to lock and the touch is dropped.
          auto self = weak.lock();
          GameManager* gm = GameManager::Inst;
          if (!self || !gm || !gm->hero || !other || !other->gameObject()) return;
          // The link on the touching object itself, not on its parents.
          auto* link = other->gameObject()->getComponent<BehaviourScript>();
          if (!link || link->entity.lock().get() != gm->hero.get()) return;
          gm->hero->hurt(static_cast<Boss_03&>(*self).atk, kNormalDamage, 0);
        },
        [](platform::physics::Collider2D*) {});
  }
  destoryWhenRemove = true;
  setTarget(true);
  showBossHp(true);
}

// The distance test comes first, so an open door does not help a bullet more than 2 from the
// centre. A missing view counts as a closed door.
int Boss_03::onHurtBefore(EntityBullet& bullet) {
  if (platform::Vector2::distance(bullet.position(), position()) > kDoorReach) return verdict(BulletAttackBefore::Ignore);
  auto* a = bossAnim.get();
  return verdict(a && a->isDoorOpen ? BulletAttackBefore::Success : BulletAttackBefore::Ignore);
}

float Boss_03::hurt(float damage, int type, int damageTag) {
  const float taken = Boss::hurt(damage, type, damageTag);
  // Refreshed after the base call so that the bar shows the health left by this hit.
  updateBossHp(leftHpPercent());
  return taken;
}

void Boss_03::dead() {
  // Read before the base call, which may change the state; a repeated call then does not hide the
  // bar again.
  const bool first = fsm.getState() != MonsterState::Dead;
  Boss::dead();
  if (first) showBossHp(false);
}

void Boss_03::enterDead(const std::any& data) {
  Boss::enterDead(data);
  // Switches off the hand and ray colliders, so the dying boss starts no new attack.
  setTarget(false);
  // Set after the base call, so the 5 s stand whatever delay the base chose.
  leftDeadTime = kRemoveTime;
}
