/*
 * Drives a boss that hops in a tween-timed cycle and splits when killed. Boss_Acid_Anim chains its
 * steps through tween callbacks and reports each hop's progress to Boss_01, which turns it into a
 * rigid body velocity. OnEntityLoaded connects the two, and setBornPosition starts the cycle, so
 * the view must be loaded first. A killing hit runs hurt, then split, which creates the pieces and
 * hands them type, scale and generation. The flag updateMove is shared: it steers the hop and also
 * decides whether bullets count.
 */
#include "combat/boss/Boss_01.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "framework/core/QFMath.h"
#include "framework/data/RoleTables.h"
#include "framework/core/Tools.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TransformTweens.h"

namespace {
namespace tw = platform::tween;
using platform::Vector3;
using Ease = platform::tween::Ease;

constexpr int kNormalDamage = 1;
constexpr float kStretchX = 0.7142857f;  // 1 / 1.4
// 1 / 1.2, and the next is 1 / 1.1. Each width is paired with the inverse height, so the body
// keeps its area while it deforms.
constexpr float kSquashBackX = 0.8333333f;
constexpr float kRecoverX = 0.9090909f;
// The order is a contract: setFields stores the paths by this index, and awake reads 0 to 5 as
// transforms and 6 and 7 as the two views.
const char* const kPartNames[8] = {"body", "heart", "bodyView", "touchGround", "touchGroundView", "shadow", "view1", "view2"};

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
// The ends may run downwards: (1.4, 1, 1.2) gives 0.5. Equal ends give 0 instead of a division by
// zero.
float inverseLerp(float a, float b, float v) { return a == b ? 0 : std::clamp((v - a) / (b - a), 0.0f, 1.0f); }
}  // namespace

// ---- Boss_Acid_Anim -----------------------------------------------------------------------------

void Boss_Acid_Anim::setFields(const nlohmann::ordered_json& f) {
  for (int i = 0; i < 8; ++i) platform::fields::read(f, kPartNames[i], paths_[i]);
  platform::fields::read(f, "jumpTime", jumpTime);
  platform::fields::read(f, "flyTime", flyTime);
  platform::fields::read(f, "jumpHeight", jumpHeight);
}

// Needs the paths from setFields. An empty path leaves its part null, and the steps skip parts
// that are null. Without a body, though, no tween calls nextState and the cycle stands still.
void Boss_Acid_Anim::awake() {
  platform::Ptr<platform::Transform>* parts[6] = {&body, &heart, &bodyView, &touchGround, &touchGroundView, &shadow};
  auto find = [this](const std::string& path) -> platform::Transform* {
    return path.empty() ? nullptr : transform()->find(path);
  };
  for (int i = 0; i < 6; ++i) *parts[i] = platform::Ptr<platform::Transform>::from(find(paths_[i]));
  auto* v1 = find(paths_[6]);
  auto* v2 = find(paths_[7]);
  view1 = platform::Ptr<platform::GameObject>::from(v1 ? v1->gameObject() : nullptr);
  view2 = platform::Ptr<platform::GameObject>::from(v2 ? v2->gameObject() : nullptr);
}

// Only prepares the cycle; the first nextState from outside then performs the launch.
void Boss_Acid_Anim::onEnable() {
  state = 1;
  stop = false;
  autoNext = false;
}

void Boss_Acid_Anim::onDisable() {
  // These are the transforms the steps animate. Killing their tweens keeps a disabled view from
  // being moved on by them.
  for (platform::Transform* t : {body.get(), heart.get(), touchGroundView.get(), bodyView.get(), transform()})
    if (t) tw::kill(t);
}

void Boss_Acid_Anim::setType(Boss_Acid_Type type) {
  if (type == Boss_Acid_Type::Heart) {
    if (auto* v = view1.get()) v->setActive(false);
    if (auto* g = touchGround.get()) g->gameObject()->setActive(false);
  } else if (type == Boss_Acid_Type::Empty) {
    if (auto* v = view2.get()) v->setActive(false);
  }
}

void Boss_Acid_Anim::nextState() {
  if (stop) return;
  // The landing plays on during a pause; the recovery waits for the battle.
  if (state == 4 && GameManager::isPause()) {
    autoNext = true;
    return;
  }
  // The state advances before the step runs, so a callback fired from inside the step already
  // finds the next one. After 4 comes (4 + 1) % 5 = 0, the crouch, and then 1 again.
  const int step = state;
  state = (state + 1) % 5;
  switch (step) {
    case 1: launch(); break;
    case 2: move(); break;
    case 3: land(); break;
    case 4: recover(); break;
    default: crouch(); break;
  }
}

void Boss_Acid_Anim::launch() {
  // With the default times the delay is 0.3: the body stretches for 0.8, rises from 0.3 on, and
  // both end together. The start of the rise triggers step 2 and its end step 3, so step 2 needs
  // no callback of its own.
  const float delay = jumpTime - flyTime;
  if (auto* b = body.get()) {
    tw::localMove(b, Vector3::up() * jumpHeight, flyTime)
        .setDelay(delay)
        .setEase(Ease::OutQuad)
        .onStart([s = self()] { if (auto* a = s.get()) a->nextState(); })
        .onComplete([s = self()] { if (auto* a = s.get()) a->nextState(); });
    tw::scale(b, Vector3{kStretchX, 1.4f, 1}, jumpTime).setEase(Ease::OutCubic);
  }
  if (auto* h = heart.get()) tw::localMove(h, Vector3::up() * jumpHeight, flyTime).setDelay(delay).setEase(Ease::OutQuad);
  if (auto* g = touchGroundView.get()) {
    // With a delay of 0.3 this is 0.1: the contact waits 0.2, then shrinks for 0.1 and is gone
    // just as the body lifts off.
    const float d = delay / 3;
    tw::scale(g, 0.0f, d).setDelay(2 * d);
  }
}

void Boss_Acid_Anim::move() {
  // With a steering callback this only arms the hop; update then feeds it the progress frame by
  // frame.
  if (onUpdateMove) {
    moveTime = 0;
    updateMove = true;
    return;
  }
  const Vector3 p = transform()->position();
  const platform::Vector2 r = QFMath::randomOnUnitCircle();
  // Twice flyTime covers the rise and the fall, so the drift lasts as long as the body is in the
  // air.
  tw::move(transform(), {p.x + r.x, p.y + r.y, p.z}, 2 * flyTime).setEase(Ease::InOutSine);
}

void Boss_Acid_Anim::land() {
  if (auto* b = body.get()) {
    // The squash takes jumpTime and the fall only flyTime, so by default the body touches down at
    // 0.5 and step 4 follows at 0.8.
    tw::scale(b, Vector3{1.4f, kStretchX, 1}, jumpTime).onComplete([s = self()] {
      if (auto* a = s.get()) a->nextState();
    });
    tw::localMove(b, Vector3::zero(), flyTime).setEase(Ease::InSine);
  }
  if (auto* v = bodyView.get()) {
    // Three parts of flyTime / 2.5 make 1.2 times flyTime: 0.6 by default, so the wobble ends
    // shortly after touchdown. The sequence is given the view as its target so that killing the
    // view's tweens in onDisable reaches it.
    const float t1 = flyTime / 2.5f;
    tw::sequence()
        .append(tw::scale(v, Vector3{1.4f, kStretchX, 1}, t1))
        .append(tw::scale(v, Vector3{kSquashBackX, 1.2f, 1}, t1))
        .append(tw::scale(v, Vector3::one(), t1).setEase(Ease::InOutSine))
        .setTarget(platform::Ptr<platform::Object>::from(v));
  }
  if (auto* h = heart.get()) tw::localMove(h, Vector3::zero(), flyTime).setEase(Ease::InSine);
  // The delay holds the contact back until the body is down; it then grows again in 0.1 by
  // default.
  if (auto* g = touchGroundView.get()) tw::scale(g, 1.0f, (jumpTime - flyTime) / 3).setDelay(flyTime);
}

void Boss_Acid_Anim::recover() {
  if (auto* b = body.get())
    tw::scale(b, Vector3{kRecoverX, 1.1f, 1}, jumpTime - flyTime).setEase(Ease::OutSine).onComplete([s = self()] {
      if (auto* a = s.get()) a->nextState();
    });
}

void Boss_Acid_Anim::crouch() {
  if (auto* b = body.get())
    tw::scale(b, Vector3{1.4f, kStretchX, 1}, jumpTime).setEase(Ease::InOutSine).onComplete([s = self()] {
      if (auto* a = s.get()) a->nextState();
    });
}

void Boss_Acid_Anim::update(float dt) {
  // Leaving here freezes moveTime and keeps autoNext waiting, so hop and recovery continue where
  // they stopped.
  if (GameManager::isPause()) return;
  if (autoNext) {
    autoNext = false;
    nextState();
  }
  if (updateMove) {
    // The progress is handed on before the time advances, so the first call gets exactly 0, which
    // Boss_01 takes as the signal to choose its aim. The last call is capped at exactly 1, where
    // its speed ramp is 0 and the boss comes to rest.
    float a = moveTime / (2 * flyTime);
    if (a >= 1) {
      updateMove = false;
      a = 1;
    }
    if (onUpdateMove) onUpdateMove(a);
    moveTime += dt;
  }
  updateTouchGroupScale();
}

void Boss_Acid_Anim::updateTouchGroupScale() {
  auto* b = body.get();
  if (!b) return;
  // The contact follows the body's squash: width 1.4 gives 1.3, 1.2 gives 0.95, and 1 or narrower
  // gives 0.6.
  const Vector3 s = b->localScale();
  if (auto* g = touchGround.get())
    g->setLocalScale({lerp(1.3f, 0.6f, inverseLerp(1.4f, 1, s.x)), lerp(1, 0.96f, inverseLerp(kStretchX, 1, s.y)), 1});
  if (auto* sh = shadow.get()) {
    // The shadow takes the body's scale times the inner view's, so the landing wobble shows in it
    // too.
    const Vector3 v = bodyView ? bodyView->localScale() : Vector3::one();
    sh->setLocalScale({s.x * v.x, s.y * v.y, 0});
  }
}

// ---- Boss_01 ------------------------------------------------------------------------------------

void Boss_01::setBossType(Boss_Acid_Type type) {
  bossType_ = type;
  if (auto* a = bossAnim.get()) a->setType(type);
}

void Boss_01::init() {
  // An init at clock time 10 blocks bullets until 12.
  wudiTime = platform::Time::time() + kBlockTime;
  Boss::init();
}

void Boss_01::unuse() {
  Boss::unuse();
  // A reused entity must start at generation 0 again, or it would not show the bar and would split
  // fewer times.
  fenLieCount = 0;
}

void Boss_01::OnEntityLoaded() {
  Boss::OnEntityLoaded();
  platform::GameObject* view = gameObject.get();
  if (!view) return;
  bossAnim = platform::Ptr<Boss_Acid_Anim>::from(view->getComponentInChildren<Boss_Acid_Anim>(true));
  // The view may outlive its entity until the end of the frame: the callbacks hold it weakly.
  std::weak_ptr<EntityBase> weak = weak_from_this();
  if (auto* a = bossAnim.get())
    a->onUpdateMove = [weak](float t) {
      if (auto e = weak.lock()) static_cast<Boss_01&>(*e).onUpdateMove(t);
    };
  if (auto* b = ObjExtentions::FindChild(view, kBodyChild))
    animPlayer = platform::Ptr<SpriteSheetPlayer>::from(b->getComponentInChildren<SpriteSheetPlayer>(true));
  if (auto* sh = ObjExtentions::FindChild(view, kShadowChild))
    if (auto* col = sh->getComponent<platform::physics::Collider2D>()) {
      // An existing relay is reused, so loading the same view again does not stack a second one.
      // Contact damage comes from the shadow's collider, not from the body that tweens up and
      // down.
      auto* relay = col->gameObject()->getComponent<BehaviourTrigger>();
      if (!relay) relay = col->gameObject()->addComponent<BehaviourTrigger>().get();
      relay->setTriggerCallback(
          [weak](platform::physics::Collider2D* other) {
            auto self = weak.lock();
            GameManager* gm = GameManager::Inst;
            if (!self || !gm || !gm->hero) return;
            auto& boss = static_cast<Boss_01&>(*self);
            if (boss.isDead) return;
            auto e = BehaviourScript::findEntity(other);
            if (e && e.get() == gm->hero.get()) gm->hero->hurt(boss.atk, kNormalDamage, 0);
          },
          [](platform::physics::Collider2D*) {});
    }
  isShotEnable = false;
  destoryWhenRemove = true;
  setBornScale(kBornScale);
}

void Boss_01::setBornPosition(platform::Vector2 p) {
  Boss::setBornPosition(p);
  // Performs the launch; from there the tweens keep the cycle going.
  if (auto* a = bossAnim.get()) a->nextState();
  // Pieces carry a generation above 0, so their birth does not show a full bar again.
  if (fenLieCount == 0) showBossHp(true);
}

int Boss_01::onHurtBefore(EntityBullet&) {
  // The block time is tested first, so a bullet hitting an airborne boss during it still gets Fail
  // and not Ignore.
  if (platform::Time::time() < wudiTime) return verdict(BulletAttackBefore::Fail);
  if (auto* a = bossAnim.get(); a && a->updateMove) return verdict(BulletAttackBefore::Ignore);
  return verdict(BulletAttackBefore::Success);
}

float Boss_01::hurt(float damage, int type, int damageTag) {
  // Read before the base call, which may set isDead; comparing both tells the killing hit from
  // later ones.
  const bool wasDead = isDead;
  const float taken = Boss::hurt(damage, type, damageTag);
  if (bossType_ == Boss_Acid_Type::Heart) updateBossHp(leftHpPercent());
  // Only the hit that empties the HP splits: a piece already dead makes no more.
  if (wasDead || !isDead || fenLieCount > kLastSplitGeneration) return taken;
  // Generation 8 is the last to get here; its pieces are generation 9 and die whole.
  split();
  return taken;
}

void Boss_01::split() {
  if (auto* a = bossAnim.get()) a->stop = true;
  // From 1.5 the pieces measure 1.05, 0.735, 0.5145 and 0.36. The next step would give 0.25, below
  // the minimum, so later pieces keep 0.36.
  float pieceScale = bornScale() * kPieceScale;
  if (pieceScale < kMinPieceScale) pieceScale = bornScale();
  const int g = ++fenLieCount;
  GameManager* gm = GameManager::Inst;
  // The Heart ends the line: it makes no pieces, whatever its generation.
  if (bossType_ == Boss_Acid_Type::Heart) {
    // The wave ends at the spawner's next update; a battle without one has no wave to end.
    if (gm && gm->monCreater) gm->monCreater->waveFinishCount = 0;
    return;
  }
  if (!gm || !roleDb) return;
  const std::string id = roleDb->id;
  const platform::Vector2 at = position();
  // A Parent makes one Parent and one Empty, and in generation 3 one Heart and one Empty; an Empty
  // makes two Empties. If all split, generation 3 has eight pieces, just one of them the Heart.
  const Boss_Acid_Type first =
      bossType_ == Boss_Acid_Type::Empty ? Boss_Acid_Type::Empty : g == kHeartGeneration ? Boss_Acid_Type::Heart : Boss_Acid_Type::Parent;
  for (Boss_Acid_Type type : {first, Boss_Acid_Type::Empty}) {
    auto piece = std::dynamic_pointer_cast<Boss_01>(gm->createBoss(id));
    if (!piece) {
      platform::log::error("Boss_01: role [" + id + "] does not make an acid boss; the split makes no piece");
      return;
    }
    // setBornPosition must come last: it starts the jump and reads fenLieCount to decide about the
    // bar.
    piece->setBossType(type);
    piece->setBornScale(pieceScale);
    piece->fenLieCount = g;
    piece->setBornPosition(at);
  }
}

void Boss_01::dead() {
  // Read before the base call changes the state, so a repeated dead does not hide the bar again.
  const bool first = fsm.getState() != MonsterState::Dead;
  Boss::dead();
  if (first && bossType_ == Boss_Acid_Type::Heart) showBossHp(false);
}

// Left empty so that the base's alive behaviour does not run; the hop's callback does the moving.
void Boss_01::updateAlive(float) {}

void Boss_01::enterDead(const std::any& data) {
  Boss::enterDead(data);
  if (auto* a = bossAnim.get()) {
    a->setEnabled(false);
    // A tween callback that still arrives now returns at once from nextState.
    a->stop = true;
  }
  setAutoRemove(true);
}

void Boss_01::onUpdateMove(float t) {
  const float speed = moveSpeed.value();
  // The aim is chosen once a hop and kept, so the boss does not follow a hero who moves away
  // meanwhile.
  if (t == 0) {
    const platform::Vector2 aim = getNextPos();
    dir = (aim - position()).normalized() * speed;
  }
  // Rises from 0 to 1 at half way and falls back to 0: 0.25 and 0.75 both give 0.5.
  const float ramp = t <= 0.5f ? 2 * t : 2 * (1 - t);
  if (auto* body = rigidBody.get()) body->setVelocity(dir * speed * ramp);
}

platform::Vector2 Boss_01::getNextPos() {
  GameManager* gm = GameManager::Inst;
  platform::Vector2 aim = Tools::randomEnable(kHeroAimRate) && gm && gm->hero ? gm->hero->position() : GameMap::getRandomPosInScreen();
  const platform::Vector2 from = position();
  const float reach = moveSpeed.value();
  // A far aim is pulled in to the reach: with a speed of 3, a hero 10 away gives a point 3 away.
  // The jitter comes after this, so the result can lie slightly beyond the reach.
  if (platform::Vector2::distance(aim, from) >= reach) aim = from + (aim - from).normalized() * reach;
  return aim + QFMath::randomOnUnitCircle() * kAimJitter;
}
