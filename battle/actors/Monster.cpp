/*
 * Runs an enemy as a state machine in which the current state decides what moves the body: a
 * pooled mover in "Alive", a velocity curve in "Repel", tweens in "Float" and "Fall". Calls such
 * as burn or setRepelState only check their guards and ask for the next state; the enter, update
 * and leave functions wired up in registerStates do the work. The ending states share
 * leftDeadTime, which runs down until the monster is flagged for removal. mover and moveType have
 * to change together, since the type decides which pool key the mover goes back to.
 */
#include "battle/actors/Monster.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/actors/MoveLine.h"
#include "battle/actors/MoveNone.h"
#include "battle/actors/MovePath.h"
#include "battle/actors/MoveRbFollow.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/entity/StateTag.h"
#include "battle/world/GameMap.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/Pool.h"
#include "framework/core/QFMath.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace {
using MoveType = SkillStruct::MonsterMoveType;
namespace tween = platform::tween;
constexpr int kNormalDamage = static_cast<int>(SkillStruct::DamageType::普通);

// Movers wait in the shared pool under their key, each as its own class.
template <class T>
void putMover(const char* key, const std::shared_ptr<MoveBase>& m) {
  // The pool stores each mover under its concrete class, so the base pointer is cast first; a
  // mover that is not a T is not put back.
  if (auto concrete = std::dynamic_pointer_cast<T>(m)) Pool::Inst().putByKey<T>(key, concrete);
}
}  // namespace

// The mapping has to agree with clearMover, or movers would be looked for under a key where none
// are returned.
const char* Monster::moverKey(MoveType type) {
  switch (type) {
    case MoveType::None:
    case MoveType::Origin:
      return kMoveNone;
    case MoveType::Follow:
      return kMoveRbFollow;
    case MoveType::Path:
      return kMovePath;
    default:
      return kMoveLine;
  }
}

Monster::Monster() = default;
Monster::~Monster() = default;

// ---- pool life cycle ----------------------------------------------------------------------------

void Monster::init() {
  // 1. The contact attack.
  shooterData = std::make_shared<DataShooter>();
  // 2. Before the view binds: binding enters "Alive".
  registerStates();
  // 3.
  EntityRole::init();
  // 4.
  shooterData->shotDelta = roleDb->atkDelta;
  // A row with lifeTime 0 or less gets kEndlessLife. The value is counted down in updateAliveEnd,
  // so time spent in "Repel", "Float" or "Fall" does not use it up.
  leftLifeTime = roleDb->lifeTime > 0 ? static_cast<float>(roleDb->lifeTime) : kEndlessLife;
  isInvisible = roleDb->bInvisible;
}

void Monster::registerStates() {
  fsm.registerState(
      MonsterState::Alive, [this](const std::any& d) { enterAlive(d); }, [this](float dt) { updateAlive(dt); });
  fsm.registerState(
      MonsterState::Repel, [this](const std::any&) { enterRepel(); }, [this](float dt) { updateRepel(dt); }, [] {});
  // "Float" and "Fall" have no update function: tweens carry them and request the next state when
  // they finish, and the mover is not stepped meanwhile.
  fsm.registerState(
      MonsterState::Float, [this](const std::any&) { enterFloat(); }, nullptr, [this] { leaveFloat(); });
  fsm.registerState(
      MonsterState::Fall, [this](const std::any&) { enterFall(); }, nullptr, [this] { leaveFall(); });
  fsm.registerState(
      MonsterState::Dead, [this](const std::any& d) { enterDead(d); }, [this](float dt) { updateDead(dt); });
  fsm.registerState(
      MonsterState::Remove, [this](const std::any&) { enterRemove(); }, [this](float dt) { countDownToRemoval(dt); });
  fsm.registerState(
      MonsterState::Boom, [this](const std::any&) { enterBoom(); }, [this](float dt) { countDownToRemoval(dt); });
  fsm.registerState(
      MonsterState::Burn, [this](const std::any& d) { enterBurn(d); }, [this](float dt) { updateBurn(dt); });
}

void Monster::reuse() {
  EntityRole::reuse();
  leftLifeTime = roleDb && roleDb->lifeTime > 0 ? static_cast<float>(roleDb->lifeTime) : kEndlessLife;
}

void Monster::unuse() {
  fsm.setNextState(MonsterState::Alive);
  // These fields are not set by init or reuse here, so leftovers would reach the next life: a
  // stale closeToHero would let the monster strike from afar, and a stale isMonsterWaveCreated
  // would block its wave.
  showInvisibleFlag = 0;
  leftUpdateMapBoundTime = kFirstMapBoundCheck;
  createFrom = MonsterCreateFrom::Wave;
  isMonsterWaveCreated = closeToHero = false;
  stateTag = 0;
  if (auto* b = burnEffect.get()) b->gameObject()->setActive(false);
  EntityRole::unuse();
}

void Monster::dispose() {
  // The tweens hold the view's transform, so they are stopped before the base class disposes of
  // the role.
  floatSeq_.kill();
  fallMove_.kill();
  fallScale_.kill();
  clearMover();
  burnEffect.reset();
  EntityRole::dispose();
}

void Monster::OnEntityLoaded() {
  EntityRole::OnEntityLoaded();
  isShotEnable = true;
  fsm.setNextState(MonsterState::Alive);
  platform::GameObject* view = gameObject.get();
  // The burn effect and the health bar are both optional children; the code that uses them tests
  // the pointers first.
  if (auto* burn = ObjExtentions::FindChild(view, kBurnEffectChild)) {
    burnEffect = platform::Ptr<SpriteSheetPlayer>::from(burn->getComponent<SpriteSheetPlayer>());
    burn->setActive(false);
  }
  auto* bar = ObjExtentions::FindChild(view, kHpBarChild);
  hpSprite = platform::Ptr<platform::render::SpriteRenderer>::from(
      bar ? bar->getComponent<platform::render::SpriteRenderer>() : nullptr);
  updateHpBar();
}

// ---- movers -------------------------------------------------------------------------------------

void Monster::clearMover() {
  // Does nothing without a mover, so it may be called repeatedly. The pool key comes from
  // moveType, which must still be the type the mover was made for.
  if (!mover) return;
  switch (moveType) {
    case MoveType::None:
    case MoveType::Origin:
      putMover<MoveNone>(kMoveNone, mover);
      break;
    case MoveType::Follow:
      putMover<MoveRbFollow>(kMoveRbFollow, mover);
      break;
    case MoveType::Path:
      putMover<MovePath>(kMovePath, mover);
      break;
    default:
      putMover<MoveLine>(kMoveLine, mover);
      break;
  }
  mover.reset();
}

void Monster::setMoveType(int type, platform::Vector3 dest) {
  // Must come before moveType is overwritten: clearMover reads the old type to find the pool slot
  // of the old mover.
  clearMover();
  moveType = static_cast<MoveType>(type);
  switch (moveType) {
    case MoveType::Line:
    case MoveType::Fixed: {
      auto line = Pool::Inst().getByKey<MoveLine>(kMoveLine);
      line->reset(this);
      line->setDest(dest, moveType == MoveType::Fixed);
      mover = line;
      break;
    }
    case MoveType::Follow: {
      auto follow = Pool::Inst().getByKey<MoveRbFollow>(kMoveRbFollow);
      follow->reset(this);
      mover = follow;
      break;
    }
    case MoveType::Path: {
      auto path = Pool::Inst().getByKey<MovePath>(kMovePath);
      path->reset(this);
      mover = path;
      break;
    }
    default:
      // Not reset: a standing mover keeps nothing of its role.
      mover = Pool::Inst().getByKey<MoveNone>(kMoveNone);
      break;
  }
  // Set on each change of mover, because a pooled one may last have served a role with a different
  // immunity. Without a row it is off.
  mover->scaleImmunity = roleDb && roleDb->bImmunity;
}

// ---- "Alive" ------------------------------------------------------------------------------------

void Monster::enterAlive(const std::any&) {
  if (auto* player = animPlayer.get()) player->play("run", true);
  // Restarts the mover that haltMover stopped, and puts back into the simulation a body that
  // stopBody took out, as after a previous death.
  if (mover) mover->start();
  if (auto* body = rigidBody.get()) body->setSimulated(true);
}

void Monster::updateAlive(float dt) {
  // Without a mover the end-of-step work is skipped too, so life time does not run. A standing
  // monster still ages, because MoveNone is a mover as well.
  if (!mover) return;
  mover->onUpdate(dt);
  auto* player = animPlayer.get();
  if (mover->direction != platform::Vector2::zero()) {
    if (player) player->play("run", true);
    lookFacing = mover->direction;
    updateViewDir();
  } else if (player) {
    player->play("idle", true);
  }
  updateAliveEnd(dt);
}

void Monster::updateAliveEnd(float dt) {
  updateSortOrder();
  updateMapBound(dt);
  leftLifeTime -= dt;
  // Running out of life time goes through remove, so no kill is reported and nothing drops; the
  // monster stays for the row's deadTime first.
  if (leftLifeTime <= 0) remove(roleDb ? roleDb->deadTime : 0);
}

platform::Transform* Monster::animNode() const {
  auto* player = animPlayer.get();
  return player ? player->transform() : nullptr;
}

void Monster::updateViewDir() {
  // Only the sign changes, so the view keeps its size: 1.2 becomes -1.2 when facing left and 1.2
  // again when facing right. With x at 0 the last facing stays.
  if (lookFacing.x > 0) viewScale.x = std::fabs(viewScale.x);
  if (lookFacing.x < 0) viewScale.x = -std::fabs(viewScale.x);
  if (auto* node = animNode()) node->setLocalScale({viewScale.x, viewScale.y, 1});
}

// Checks the outer rectangle on a timer: first after 10 seconds, then every 3. Outside it, a
// follower is moved to a new spawn point and keeps its health, while a line walker is removed. A
// Fixed mover is removed only once it has stopped, as it may still be on its way in. Other types
// are left alone.
void Monster::updateMapBound(float dt) {
  leftUpdateMapBoundTime -= dt;
  if (leftUpdateMapBoundTime > 0) return;
  leftUpdateMapBoundTime = kMapBoundPeriod;
  if (GameMap::screenMonsterOutSide.contains(position())) return;
  switch (moveType) {
    case MoveType::Follow:
      if (GameManager::Inst) setPosition(GameManager::Inst->getRandomCreataPoint());
      break;
    case MoveType::Fixed:
      if (mover && !mover->isMoving) remove(0);
      break;
    case MoveType::Line:
      remove(0);
      break;
    default:
      break;
  }
}

// ---- the contact attack and hits ----------------------------------------------------------------

void Monster::shot() {
  // Contact is tested at the moment of the strike, so an attack that comes due after the hero has
  // moved away does nothing.
  if (!closeToHero) return;
  GameManager* gm = GameManager::Inst;
  if (gm && gm->hero) gm->hero->hurt(atk, kNormalDamage, 0);
}

void Monster::findNearestEnemy(float, int, std::vector<EntityRole*>& list) {
  // Radius and count are ignored. The list is cleared first, so without a hero the caller gets an
  // empty list and not old targets.
  list.clear();
  GameManager* gm = GameManager::Inst;
  if (gm && gm->hero) list.push_back(gm->hero.get());
}

float Monster::hurt(float damage, int type, int damageTag) {
  // The base class applies the damage first, so the bar below shows the health after the hit.
  const float taken = EntityRole::hurt(damage, type, damageTag);
  updateHpBar();
  addHurtEffect();
  // Made once: hits land many times a frame, and the name is too long to be built off the heap.
  static const std::string hitSound = kHitSound;
  mgrSound::playSoundIfTimeout(hitSound, kHitSoundInterval);
  return taken;
}

void Monster::fullHp(float hpPercent) {
  EntityRole::fullHp(hpPercent);
  updateHpBar();
}

void Monster::updateHpBar() {
  auto* bar = hpSprite.get();
  if (!bar) return;
  const float f = leftHpPercent();
  bar->setSize({kHpBarWidth * f, bar->size().y});
  platform::Transform* t = bar->transform();
  platform::Vector3 p = t->localPosition();
  // The sprite is centred, so it moves right by half the width it lost. At 25% health the width is
  // 0.15 and x is 0.225, which leaves the right end at 0.225 + 0.075 = 0.3, the same as at full
  // health.
  p.x = (1 - f) * kHpBarWidth * 0.5f;
  t->setLocalPosition(p);
}

// ---- ends of life -------------------------------------------------------------------------------

void Monster::playOnce(const char* anim) {
  if (auto* player = animPlayer.get()) player->play(anim, false);
}

void Monster::stopBody() {
  if (auto* body = rigidBody.get()) {
    body->setVelocity(platform::Vector2::zero());
    body->setSimulated(false);
  }
}

// With leftDeadTime at 0 the removal happens on the first tick. Moving to the empty state
// afterwards keeps the countdown from running again.
void Monster::countDownToRemoval(float dt) {
  leftDeadTime -= dt;
  if (leftDeadTime > 0) return;
  setAutoRemove(true);
  fsm.setNextState(SimpleFSM::ST_NONE);
}

void Monster::dead() {
  // Entering "Dead" reports the kill and drops the loot, so a second call in that state must not
  // enter it again.
  if (fsm.getState() == MonsterState::Dead) return;
  EntityRole::dead();
  fsm.setNextState(MonsterState::Dead);
}

void Monster::enterDead(const std::any&) {
  leftDeadTime = roleDb ? roleDb->deadTime : 0;
  playOnce("dead");
  stopBody();
  if (roleDb && !roleDb->deadEffect.empty()) {
    const platform::Vector3 p = positionV3();
    mgrAlert::alertEffect(roleDb->deadEffect, p.x, p.y, p.z, kDeadEffectTime);
  }
  // createFrom goes along with the report, so the kill can be credited to the spawner that made
  // the monster.
  if (GameManager::Inst && roleDb) GameManager::Inst->killOneMonster(*roleDb, static_cast<int>(createFrom));
  dropItem();
}

void Monster::updateDead(float dt) {
  // A follower slides on its decaying knock-back.
  if (mover) mover->onUpdate(dt);
  countDownToRemoval(dt);
}

void Monster::remove(float time) {
  // A monster that is already dying keeps its own ending; a removal here would replace the state
  // and cut its countdown short.
  if (isDead) return;
  leftDeadTime = time;
  fsm.setNextState(MonsterState::Remove);
}

void Monster::enterRemove() {
  stopBody();
  playOnce("dead");
}

void Monster::boom() { fsm.setNextState(MonsterState::Boom); }

void Monster::enterBoom() {
  // Marked dead at once, so that remove, knock-back, float and fall are refused while the 0.5
  // seconds run down.
  isDead = true;
  leftDeadTime = kBoomTime;
  playOnce("dead");
  stopBody();
}

void Monster::burn(float burnDelay) { fsm.setNextState(MonsterState::Burn, burnDelay); }

void Monster::enterBurn(const std::any& data) {
  isDead = true;
  // The pointer form of any_cast gives null when the state was entered without a float, and the
  // delay is then 0.
  const float* delay = std::any_cast<float>(&data);
  burnTime = delay ? *delay : 0;
  burnt_ = false;
  leftDeadTime = roleDb ? roleDb->deadTime : 0;
}

void Monster::updateBurn(float dt) {
  // Two phases share this state. Until burnTime reaches 0 the monster keeps walking, though isDead
  // is already set; then burnt_ lets the kill part run exactly once, and leftDeadTime starts to
  // fall in that same tick.
  if (!burnt_) {
    burnTime -= dt;
    if (burnTime > 0) {
      if (mover) mover->onUpdate(dt);
      return;
    }
    // The delay is over (a zero delay too): the burn shows and kills.
    burnt_ = true;
    if (auto* effect = burnEffect.get()) {
      effect->gameObject()->setActive(true);
      effect->currentAnimName.clear();
      effect->play("normal", false);
    }
    playOnce("dead");
    stopBody();
    // Repeats the report and drop of enterDead, because a burning monster goes straight to removal
    // without passing through "Dead".
    if (GameManager::Inst && roleDb) GameManager::Inst->killOneMonster(*roleDb, static_cast<int>(createFrom));
    dropItem();
  }
  countDownToRemoval(dt);
}

// ---- knock-back, float and fall -----------------------------------------------------------------

bool Monster::frozen() const { return frozenBuff && frozenBuff->isStart; }

// The body stays in the simulation, unlike in stopBody: "Repel" moves it by setting its velocity
// right after this.
void Monster::haltMover() {
  if (auto* body = rigidBody.get()) body->setVelocity(platform::Vector2::zero());
  if (mover) {
    mover->repelDirection = platform::Vector2::zero();
    mover->stop();
  }
}

void Monster::setRepelState(platform::Vector2 dir) {
  // Knock-back and float refuse each other, so neither cuts the other short. A knock-back during
  // "Repel" is accepted and restarts the curve with the new direction.
  if (isDead || frozen() || fsm.getState() == MonsterState::Float) return;
  floatDir = dir;
  repelTime = 0;
  fsm.setNextState(MonsterState::Repel);
}

void Monster::enterRepel() { haltMover(); }

void Monster::updateRepel(float dt) {
  repelTime += dt;
  const float t = std::clamp(repelTime / kRepelTime, 0.0f, 1.0f);
  // The speed falls from 6 to 0 along the curve: halfway, at 0.3 seconds, it is 3. floatDir is
  // multiplied in as it is, so a vector longer than 1 pushes harder.
  const float speed = kRepelSpeed + (0 - kRepelSpeed) * QFMath::quintInOut(t);
  if (auto* body = rigidBody.get()) body->setVelocity(floatDir * speed);
  if (t >= 1) fsm.setNextState(MonsterState::Alive);
}

void Monster::setFloatState() {
  if (isDead || frozen() || fsm.getState() == MonsterState::Repel) return;
  fsm.setNextState(MonsterState::Float);
}

void Monster::enterFloat() {
  haltMover();
  platform::Transform* node = animNode();
  if (!node) node = transform();
  if (!node) return;
  // Saved so that leaveFloat can put the node back exactly, even when the float is cut off in
  // mid-air.
  lastPosotion = node->localPosition();
  const float f = BattleSeams::floatTime();
  std::weak_ptr<EntityBase> weak = weak_from_this();
  floatSeq_ = tween::sequence();
  // A quarter of the time goes up, half hangs and a quarter comes down: a float of 2 seconds rises
  // for 0.5, stays for 1 and sinks for 0.5.
  floatSeq_.append(tween::localMoveY(node, lastPosotion.y + kFloatHeight, f * 0.25f))
      .appendInterval(f * 0.5f)
      .append(tween::localMoveY(node, lastPosotion.y, f * 0.25f))
      .appendCallback([weak] {
        // Only this last step ends a float; leaving the state kills the sequence first.
        if (auto self = std::static_pointer_cast<Monster>(weak.lock())) self->fsm.setNextState(MonsterState::Alive);
      });
  stateTag |= StateTag::Float;
}

void Monster::leaveFloat() {
  floatSeq_.kill();
  platform::Transform* node = animNode();
  if (!node) node = transform();
  if (node) node->setLocalPosition(lastPosotion);
  stateTag &= ~StateTag::Float;
}

void Monster::setFallState() {
  // Neither "Repel" nor "Float" is refused here, so a hole also takes a monster that is being
  // pushed or lifted.
  if (isDead || frozen()) return;
  fsm.setNextState(MonsterState::Fall);
}

void Monster::enterFall() {
  if (mover) mover->stop();
  auto* body = rigidBody.get();
  // The direction is read before the velocity is zeroed. The monster slides one unit that way
  // while it shrinks; without a body it shrinks on the spot.
  const platform::Vector2 d = body ? body->velocity().normalized() : platform::Vector2::zero();
  if (body) body->setVelocity(platform::Vector2::zero());
  if (mover) mover->repelDirection = platform::Vector2::zero();
  platform::Transform* t = transform();
  if (!t) return;
  std::weak_ptr<EntityBase> weak = weak_from_this();
  fallMove_ = tween::move(t, t->position() + platform::Vector3(d), kFallTime);
  fallScale_ = tween::scale(t, platform::Vector3{0.3f, 0.3f, 0}, kFallTime);
  // Death comes when the shrinking ends, through dead, so a fall counts as a kill. The weak
  // pointer covers a monster that is gone by then.
  fallScale_.onComplete([weak] {
    if (auto self = std::static_pointer_cast<Monster>(weak.lock())) self->dead();
  });
}

void Monster::leaveFall() {
  fallMove_.kill();
  fallScale_.kill();
  // A monster that leaves the fall alive gets its size back; a dead one stays shrunk and does not
  // pop up again over the hole.
  if (!isDead) setBornScale(bornScale());
  if (auto* body = rigidBody.get()) body->setBodyType(platform::physics::RigidbodyType2D::Dynamic);
}

// ---- owner-bound waves and distance ---------------------------------------------------------------

void Monster::updateDistanceToHero() {
  GameManager* gm = GameManager::Inst;
  // Without a hero the last distance is kept.
  if (gm && gm->hero) distanceToHero = platform::Vector2::distance(position(), gm->hero->position());
}

void Monster::checkMonsterWave(int day) {
  // The row's pair holds the day and then the wave: with "3" first, the wave starts when day 3 is
  // passed in. The flag allows it once per life, and any other length means no wave.
  if (!roleDb || roleDb->monsterWave.size() != 2 || isMonsterWaveCreated) return;
  if (day != Tools::safeParseInt(roleDb->monsterWave[0])) return;
  isMonsterWaveCreated = true;
  if (GameManager::Inst) GameManager::Inst->addMonsterWave(roleDb->monsterWave[1], *this);
}
