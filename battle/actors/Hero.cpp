/*
 * Drives the player's hero through a state machine whose Alive state runs the per-frame work and
 * whose Dead state holds the game paused until revive. Loading the view creates the mover and
 * effects and starts Alive; from then on updateAlive reads the mover's direction and advances
 * facing, shield, invincibility and heal timers. Incoming damage passes through hurt, which
 * consults those same timers, and then hurtRealDamage, which can lead to dead. Permanent upgrades
 * are applied once in init, while skills arrive through addSkill and are carried over to a new
 * hero by switchRole.
 */
#include "battle/actors/Hero.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/Monster.h"
#include "battle/actors/MoveCtrl.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mGoal.h"

namespace {
constexpr float kHurtSoundInterval = 0.2f;
constexpr float kO2HurtRate = 0.01f;
constexpr platform::Vector3 kShadowScale{1.5f, 1.5f, 1};

// Rounds halves to the even neighbour under the default rounding mode, so 0.5 gives 0, 1.5 gives 2
// and 2.5 gives 2.
int roundEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// The hero's permanent upgrades, by PropIndex.
enum PropIndex : int {
  // The position in this list is the upgrade index that initUpValue switches on, running from 0
  // for kMaxHp to 16 for kSkip, so inserting or reordering names would silently remap upgrades.
  kMaxHp = 0, kHeal, kArmour, kMoveSpeed, kPower, kRange, kBulletSpeed, kDuration, kCount, kCoolDown,
  kLuck, kGrowth, kGreed, kMagnet, kRevive, kReselect, kSkip,
};

void setShown(const platform::Ptr<platform::GameObject>& go, bool shown) {
  if (auto* g = go.get()) g->setActive(shown);
}
}  // namespace

Hero::Hero() = default;
Hero::~Hero() = default;

// ---- life cycle ---------------------------------------------------------------------------------

void Hero::registerStates() {
  // Dead has no update callback, so the timers in updateAlive, heals included, stand still while
  // the hero is dead.
  fsm.registerState(HeroState::Alive, [this](const std::any&) { isMoving = false; }, [this](float dt) { updateAlive(dt); });
  fsm.registerState(HeroState::Dead, [this](const std::any&) { enterDead(); }, nullptr, [this] { leaveDead(); });
  fsm.registerState(HeroState::InPool);
}

void Hero::init() {
  // The states must exist before the base init, because binding the view calls OnEntityLoaded,
  // which already asks for Alive.
  registerStates();
  // The view is bound inside: it comes from the resource cache.
  EntityRole::init();
  // Restores the base pick range first, because the magnet upgrade multiplies whatever value it
  // finds here.
  roleData->pickRange = roleDb->pickRange;
  mgrRole::foreachUp([this](int idx, float value) { initUpValue(idx, value); }, GameManager::isTaFangMode);
  // Filling health has to follow the upgrades, since kMaxHp raises roleData->maxHp.
  fullHp(1);
  addExpSkill(1);
  // The switchable bonuses add after every upgrade.
  PowerValueId::Tower = powerValue.add(0);
  // Each add(0) reserves an entry that changes nothing yet, and the returned id lets other code
  // find that entry later. The ids are shared rather than held per hero, so the init of a newer
  // hero overwrites them.
  PowerValueId::Water = powerValue.add(0);
  SpeedValueId::Water = moveSpeed.add(0);
  SpeedValueId::Boat = moveSpeed.add(0);
  ExpValueId::Water = expValue.add(0);
  JianShangValueId::Water = roleData->jianShangValue.add(0);
}

void Hero::reuse() {
  EntityRole::reuse();
  platform::log::error(kReuseError);
}

void Hero::dispose() {
  EntityRole::dispose();
  // The mover is shared and may outlive this call, so its back pointer to the hero is cut and it
  // is marked disposed.
  if (mover) {
    mover->role = nullptr;
    mover->isDisposed = true;
  }
  if (auto* a = arrow.get()) platform::destroyImmediate(a->gameObject());
  arrow.reset();
}

// Builds the hero synchronously from two prefabs that must already be in the cache: the container
// becomes the root and the role's own view is placed under it. If either is missing it logs and
// returns without calling OnPrefabLoaded.
void Hero::LoadView(const std::string& path) {
  if (bLoaded) return;
  auto container = ResLoader::getCache<platform::PrefabAsset>(kContainerPrefab);
  auto view = path.empty() ? nullptr : ResLoader::getCache<platform::PrefabAsset>(path);
  if (!container || !view) {
    platform::log::error("Hero: the hero's views are not loaded: " + std::string(kContainerPrefab) + ", " + path);
    return;
  }
  platform::GameObject* root = platform::instantiate(*container).get();
  platform::GameObject* role = platform::instantiate(*view, root).get();
  // Stored before OnPrefabLoaded, so the view is already known when the loading hooks run.
  viewObject = platform::Ptr<platform::GameObject>::from(role);
  OnPrefabLoaded(root);
}

void Hero::OnEntityLoaded() {
  EntityRole::OnEntityLoaded();
  platform::GameObject* view = gameObject.get();
  if (!view) return;
  mover = std::make_shared<MoveCtrl>(*this);
  shieldEffect = platform::Ptr<platform::GameObject>::from(ObjExtentions::FindChild(view, "Shield"));
  setShown(shieldEffect, false);
  if (auto* shadow = ObjExtentions::FindChild(view, "shadow")) {
    shadowRender = platform::Ptr<platform::render::SpriteRenderer>::from(shadow->getComponent<platform::render::SpriteRenderer>());
    shadow->setActive(false);
    shadow->transform()->setLocalScale(kShadowScale);
  }
  qipao = platform::Ptr<platform::GameObject>::from(ObjExtentions::FindChild(view, "qipao"));
  setShown(qipao, false);
  fsm.setNextState(HeroState::Alive);
  GameManager::isStart = true;

  // The arrow's load callback may run after the hero is gone, so it holds only a weak reference
  // and gives up if the hero has expired, been disposed or lost its transform.
  std::weak_ptr<EntityBase> weak = weak_from_this();
  ResLoader::loadRes<platform::PrefabAsset>(kArrowPrefab, [weak](std::shared_ptr<platform::PrefabAsset> prefab) {
    auto self = std::static_pointer_cast<Hero>(weak.lock());
    if (!self || self->isDisposed || !prefab || !self->transform()) return;
    self->arrow = platform::Ptr<platform::Transform>::from(platform::instantiate(*prefab, self->gameObject.get())->transform());
  });

  // A monster touching the hero strikes at once, then every atkDelta while it touches.
  if (auto* collider = collider2d.get()) {
    // One handler serves both the start and the end of a contact, with close telling them apart;
    // colliders that don't belong to a Monster are ignored.
    auto touch = [](const platform::physics::Collision2D& c, bool close) {
      auto monster = std::dynamic_pointer_cast<Monster>(BehaviourScript::findEntity(c.gameObject()));
      if (!monster) return;
      monster->closeToHero = close;
      monster->leftShotTime = 0;
    };
    collider->gameObject()->addComponent<BehaviourCollision>()->setCollisionCallback(
        [touch](const platform::physics::Collision2D& c) { touch(c, true); },
        [touch](const platform::physics::Collision2D& c) { touch(c, false); });
  }
}

void Hero::Update(float dt) {
  if (!bLoaded) return;
  EntityRole::Update(dt);
}

void Hero::fullHp(float hpPercent) {
  EntityRole::fullHp(hpPercent);
  // Oxygen is refilled completely whatever hpPercent is, so a revive at half health still starts
  // with full oxygen.
  o2Value = o2ValueMax;
}

// ---- alive --------------------------------------------------------------------------------------

void Hero::updateAlive(float dt) {
  // The mover runs first so that the direction read below belongs to this frame.
  if (mover) mover->onUpdate(dt);
  const platform::Vector2 dir = mover ? mover->direction : platform::Vector2::zero();
  isMoving = dir != platform::Vector2::zero();
  auto* player = animPlayer.get();
  if (isMoving) {
    lookFacing = dir;
    // A direction with x equal to 0 changes neither case, so walking straight up or down keeps the
    // last side faced.
    if (dir.x > 0) facingSign_ = 1;
    if (dir.x < 0) facingSign_ = -1;
    const float rs = roleData ? roleData->roleScale : 1;
    auto* node = viewObject.get();
    // When the sprite player sits on another object than the view, the view is mirrored and the
    // player keeps an unmirrored scale; flipping both would cancel out. Otherwise the player's own
    // scale carries the sign: facing -1 with viewScale.x 1 and roleScale 1.2 gives -1.2. Taking
    // fabs first keeps the sign from toggling each frame.
    if (node && (!player || player->gameObject() != node)) {
      platform::Vector3 s = node->transform()->localScale();
      s.x = facingSign_ * std::fabs(s.x);
      node->transform()->setLocalScale(s);
      if (player) player->transform()->setLocalScale({viewScale.x * rs, viewScale.y * rs, 1});
    } else if (player) {
      player->transform()->setLocalScale({facingSign_ * std::fabs(viewScale.x) * rs, viewScale.y * rs, 1});
    }
    sumDir += dir;
    // The tenth moving frame makes the count 10, which publishes the normalized sum of those ten
    // directions as avgDir and starts a new batch. Frames spent standing add nothing and don't
    // reset the batch.
    if (++sumCount > 9) {
      avgDir = sumDir.normalized();
      sumDir = platform::Vector2::zero();
      sumCount = 0;
    }
    if (auto* a = arrow.get()) a->setRight({lookFacing.x, lookFacing.y, 0});
  }
  if (player) player->play(!overrideAnim.empty() ? overrideAnim : (isMoving ? "run" : "idle"), true);
  updateSortOrder();
  updateShield(dt);
  updateInvincible(dt);
  updateHeals(dt);
  updateShowInvisible(dt);
}

// Scans the monsters once per kShowInvisiblePeriod rather than each frame. Only the Potion bit is
// set or cleared, so reveals from other sources in the same mask survive when a monster leaves the
// range.
void Hero::updateShowInvisible(float dt) {
  if (!bShowInvisible) return;
  leftUpdateShowTime -= dt;
  if (leftUpdateShowTime > 0) return;
  leftUpdateShowTime = kShowInvisiblePeriod;
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->monsterList) return;
  const platform::Vector2 at = position();
  for (auto& m : gm->monsterList->getList()) {
    if (!m || m->isDead || !m->isInvisible) continue;
    if (platform::Vector2::distance(m->position(), at) <= kShowInvisibleRange)
      m->showInvisibleFlag |= ShowInvisibleFlag::Potion;
    else
      m->showInvisibleFlag &= ~ShowInvisibleFlag::Potion;
  }
}

void Hero::updateShield(float dt) {
  // A positive leftShieldTime means a broken shield is recharging; hurt sets it to shieldCd. The
  // refill therefore happens once, on the frame the timer reaches zero, and later frames return
  // here.
  if (!roleData || !roleData->bShield || leftShieldTime <= 0) return;
  leftShieldTime -= dt;
  if (leftShieldTime > 0) return;
  curShieldValue = roleData->shieldValue;
  setShown(shieldEffect, true);
}

void Hero::updateInvincible(float dt) {
  leftInvincibleTime -= dt;
  leftInvincibleCd -= dt;
  leftInvincibleCdFromHurt -= dt;
  if (leftInvincibleCd < 0 && invincibleCd > 0) {
    leftInvincibleCd = invincibleCd;
    // The larger value wins so that the periodic grant can't shorten a longer protection: with 3
    // seconds left and an invincibleTime of 1, the hero keeps 3.
    leftInvincibleTime = std::max(leftInvincibleTime, invincibleTime);
  }
}

void Hero::updateHeals(float dt) {
  if (!roleData) return;
  // Moving freezes this timer without resetting it: with 0.4 seconds left, the hero needs 0.4
  // seconds of standing after the walk before the heal.
  if (!isMoving) {
    leftTimeStayHeal -= dt;
    if (leftTimeStayHeal <= 0) {
      leftTimeStayHeal = 1;
      heal(roleData->stayHealValue);
    }
  }
  leftTimeHealPerSecHeal -= dt;
  if (leftTimeHealPerSecHeal <= 0) {
    leftTimeHealPerSecHeal = 1;
    heal(roleData->perSecHealValue);
  }
  leftTimeDurationHeal -= dt;
  if (leftTimeDurationHeal <= 0) {
    leftTimeDurationHeal = roleData->durationHealTime;
    heal(roleData->durationHealValue);
  }
}

// ---- hits, death, revive ------------------------------------------------------------------------

float Hero::hurt(float totalDamage, int, int) {
  if (!roleData) return 0;
  float damage = totalDamage;
  // A negative curShieldValue marks a broken shield and skips this block until updateShield
  // refills it. A hit equal to the shield leaves it at 0 and still up, so the next positive hit
  // breaks it and passes through in full.
  if (roleData->bShield && curShieldValue >= 0) {
    curShieldValue -= damage;
    if (curShieldValue < 0) {
      setShown(shieldEffect, false);
      leftShieldTime = roleData->shieldCd;
      damage = -curShieldValue;
    } else {
      damage = 0;
    }
  }
  if (isInvincible()) return 0;
  const float d = damage - roleData->jianShangValue.value();
  // A hit that would kill is cancelled and turned into a spell of invincibility, provided this
  // guard is enabled by a positive cooldown and its own timer has run below zero.
  if (d >= curHp() && invincibleCdFromHurt > 0 && leftInvincibleCdFromHurt < 0) {
    leftInvincibleCdFromHurt = invincibleCdFromHurt;
    leftInvincibleTime = invincibleTimeFromHurt;
    return 0;
  }
  if (d <= 0) return 0;
  hurtRealDamage(d);
  // Reached only when no invincibility was running, so the assignment cuts no earlier one short; a
  // hit that killed the hero grants none.
  if (!isDead) leftInvincibleTime = db::game_cnf::inv_time_from_hurt;
  return d;
}

// Applies damage with no regard to shield, reduction or invincibility, which is why costO2 can
// call it directly. An onHurt handler that returns true takes over the hit: health, camera shake
// and death are then skipped, though the sound has already been requested.
void Hero::hurtRealDamage(float value) {
  mgrSound::playSoundIfTimeout(kHurtSound, kHurtSoundInterval);
  if (onHurt && onHurt(value)) return;
  setCurHp(curHp() - value);
  if (GameManager::Inst) GameManager::Inst->shake(0.1f, 0.1f, 20);
  addHurtEffect();
  if (curHp() <= 0) dead();
}

void Hero::dead() {
  EntityRole::dead();
  fsm.setNextState(HeroState::Dead);
}

void Hero::enterDead() {
  isMoving = false;
  // Paired with the resume in leaveDead; both must use the same flag, or the game would stay
  // paused after a revive.
  GameManager::pause(PauseFlag::hero_dead);
  if (GameManager::Inst) GameManager::Inst->gameOver(false);
}

void Hero::leaveDead() { GameManager::resume(PauseFlag::hero_dead); }

// Clears isDead and restores health before asking for Alive, and leaving Dead is what lifts the
// pause. The invincibility and the clearing of monsters give the hero room to recover; dead mode
// kills all monsters instead of just the visible ones.
void Hero::revive(float hpPercent) {
  isDead = false;
  fullHp(hpPercent);
  leftInvincibleTime = kReviveInvincibleTime;
  fsm.setNextState(HeroState::Alive);
  if (GameManager* gm = GameManager::Inst) {
    if (GameManager::isDeadMode)
      gm->killAllMonster();
    else
      gm->killAllVisibleMonster();
    gm->refullAllTower();
  }
  QFEventDispatcher::DispatchEventImm(kReviveMessage);
}

// ---- weapons and skills -------------------------------------------------------------------------

std::shared_ptr<EntityWeapon> Hero::addWeapon(const std::string& weaponId) {
  auto weapon = EntityRole::addWeapon(weaponId);
  // The base call may return a weapon that is already listed, so the search keeps allWeapon free
  // of duplicates.
  if (weapon && std::find(GameManager::allWeapon.begin(), GameManager::allWeapon.end(), weapon) == GameManager::allWeapon.end())
    GameManager::allWeapon.push_back(weapon);
  return weapon;
}

// Returns null for an unknown id. For a tower skill the result is the one from the last matching
// building, or null when none matches, so null doesn't mean the skill went unrecorded.
std::shared_ptr<EntitySkill> Hero::addSkill(const std::string& skillId) {
  auto data = BattleSeams::getSkill(skillId);
  if (!data) return nullptr;
  if (!data->includeTower.empty()) {
    // A tower skill: towers built later get it too; the hero does not.
    std::shared_ptr<EntitySkill> last;
    if (GameManager* gm = GameManager::Inst) {
      gm->towerSkillRecord.push_back(skillId);
      for (auto& building : gm->buildingList) {
        // The two branches have different types, so the expression yields a temporary string,
        // which the const reference keeps alive for this pass of the loop.
        const std::string& id = building->roleDb ? building->roleDb->id : "";
        if (std::find(data->includeTower.begin(), data->includeTower.end(), id) != data->includeTower.end())
          last = building->addSkill(skillId);
      }
    }
    return last;
  }
  auto skill = EntityRole::addSkill(skillId);
  // The level is read after the base call has added the skill, so the goal sees the new level.
  mGoal::commit(ACTION_ID::LV_UP, getSkillLevel(data->group), std::to_string(data->group), GOAL_COMMIT_MODE::BIGGER);
  mGoal::commit(ACTION_ID::GET_SKILL, 1, skillId, GOAL_COMMIT_MODE::ADD);
  mgrMap::tryAlertTowerUnlockTip(skillId);
  QFEventDispatcher::DispatchEventImm(kAddSkillMessage);
  BattleSeams::useSkill(data->group);
  return skill;
}

void Hero::addExpSkill(int level) {
  auto row = BattleSeams::getExpDb(level);
  if (!row || !roleDb || roleDb->listId.empty()) return;
  // roleDb->listId holds the name of a field in the level's row, so each role picks its own list
  // of skill ids from the same table.
  for (const auto& id : Tools::getFieldValue<db_d::exp_db, db_d::Strings>(*row, roleDb->listId)) addSkill(id);
}

// Health, move speed and pick range scale by 1 + v and so compound: 100 health with upgrades of
// 0.2 and 0.1 becomes 120, then 132. The other cases add v, with the whole-number ones rounded by
// roundEven.
void Hero::initUpValue(int idx, float v) {
  if (!roleData) return;
  switch (idx) {
    case kMaxHp: roleData->maxHp *= 1 + v; break;
    case kHeal: roleData->perSecHealValue += v; break;
    case kArmour: roleData->jianShangValue.add(v); break;
    case kMoveSpeed: moveSpeed.mul(1 + v); break;
    case kPower: powerValue.add(v); break;
    case kRange: rangeValue += v; break;
    case kBulletSpeed: bulletSpeedValue += v; break;
    case kDuration: timeValue += v; break;
    case kCount: countValue += roundEven(v); break;
    case kCoolDown: cdValue += v; break;
    case kLuck: luckValue += v; break;
    case kGrowth: expValue.add(v); break;
    case kGreed: coinValue += v; break;
    case kMagnet: roleData->pickRange *= 1 + v; break;
    case kRevive: reviveValue += roundEven(v); break;
    case kReselect: reselectValue += roundEven(v); break;
    case kSkip: jumpValue += roundEven(v); break;
    default: break;  // the wall's and the towers' upgrades, and anything unknown
  }
}

std::shared_ptr<EntityWeapon> Hero::getWeapon(const std::string& wpId) const {
  for (const auto& w : weaponList)
    if (w->weaponDb && w->weaponDb->id == wpId) return w;
  return nullptr;
}

// Several weapons may share a group; the first in list order is returned, and weapons without a
// weaponDb are passed over.
std::shared_ptr<EntityWeapon> Hero::getWeapon(int group) const {
  for (const auto& w : weaponList)
    if (w->weaponDb && w->weaponDb->skillGroup == group) return w;
  return nullptr;
}

// ---- reveal, shadow, role switch, oxygen and water ---------------------------------------------

void Hero::setShowInvisible(bool value) {
  bShowInvisible = value;
  // Switched on: the first pass runs in the next frame.
  if (value) leftUpdateShowTime = 0;
  // Switching off must clear the Potion bit here for every living invisible monster, near or far,
  // because updateShowInvisible stops scanning once the flag is false.
  if (value || !GameManager::Inst || !GameManager::Inst->monsterList) return;
  for (auto& m : GameManager::Inst->monsterList->getList())
    if (m && !m->isDead && m->isInvisible) m->showInvisibleFlag &= ~ShowInvisibleFlag::Potion;
}

void Hero::setShadowAlpha(float alpha) {
  auto* shadow = shadowRender.get();
  // A shadowAlpha of -1 means no shadow has been shown yet; OnEntityLoaded leaves the object
  // inactive, and the first other value activates it. An alpha of 0.5 then gives a colour halfway
  // between hideColor and showColor.
  if (shadowAlpha == -1 && alpha != -1 && shadow) shadow->gameObject()->setActive(true);
  if (alpha == shadowAlpha) return;
  shadowAlpha = alpha;
  if (shadow) shadow->setColor(platform::Color::lerp(hideColor, showColor, alpha));
}

void Hero::switchRole(const std::string& roleId) {
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  auto self = shared_from_this();  // this hero lives until the switch is done
  std::vector<std::string> ids;
  // Skill ids and position are copied before dispose tears this hero down. The ids are later
  // replayed through addSkill on the new hero, so goal commits and skill messages are issued again
  // for them.
  for (const auto& s : skillList) ids.push_back(s->skillId);
  BattleSeams::boatOffHero(*this);
  const platform::Vector2 at = position();
  dispose();
  gm->createRole(roleId);
  auto next = gm->hero;
  if (!next) return;
  next->setPosition(at);
  next->changedRole = true;
  GameManager::heroId = roleId;
  for (const auto& id : ids) next->addSkill(id);
}

void Hero::costO2(float value) {
  if (isDead || onHurt || !roleData) return;
  o2Value -= value;
  // Once oxygen is used up, each further call costs one hundredth of maximum health: 2 points for
  // a maxHp of 200. The health loss thus depends on how often this is called, not on value.
  if (o2Value <= 0) hurtRealDamage(roleData->maxHp * kO2HurtRate);
}

void Hero::addO2(float value) { o2Value = std::min(o2Value + value, o2ValueMax); }

void Hero::setInWater(bool value) {
  // Repeated calls with the same state stop here, so the effects and onWaterStateChange run only
  // on a real change.
  if (inWater == value) return;
  inWater = value;
  auto* player = animPlayer.get();
  auto* bubbles = qipao.get();
  if (bubbles) bubbles->setActive(true);
  auto* particles = bubbles ? bubbles->getComponent<platform::render::ParticleSystem>() : nullptr;
  if (value) {
    if (auto* ctrl = dynamic_cast<MoveCtrl*>(mover.get())) ctrl->curSpeed = ctrl->fullSpeed() * waterSpeedRate;
    // The rate is applied to originFPS, not to the current fps, so entering water repeatedly
    // doesn't slow the animation further.
    if (player) player->fps = roundEven(originFPS * waterSpeedRate);
    if (particles) particles->play();
  } else {
    if (player) player->fps = originFPS;
    if (particles) particles->stop();
  }
  if (onWaterStateChange) onWaterStateChange(inWater);
}

// ---- HeroData -----------------------------------------------------------------------------------

std::shared_ptr<HeroData> HeroData::create(const std::string& heroId) {
  auto hero = std::make_shared<HeroData>();
  // The id is stored before init runs, so init can already read it.
  hero->poolKey = heroId;
  hero->init();
  return hero;
}
