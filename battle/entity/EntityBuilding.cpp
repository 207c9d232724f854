/*
 * Runs a placed building from its level row to its death and repair. The level picks a row that
 * supplies HP, skill, radius and looks; hits lower the HP, which drives the bar and the damaged
 * look, and death switches the collider off until a revive. Contacts relayed from the view's
 * colliders fill collisionMap, and every update lets the enemies in it strike when their interval
 * has run out. The view may be bound before or after init, so both init and OnEntityLoaded apply
 * the look and enter the Normal state.
 */
#include "battle/entity/EntityBuilding.h"

#include <algorithm>
#include <vector>

#include "battle/actors/MoveNone.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/RoleType.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "framework/data/db.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/ui/mgrAlert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contacts.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mGoal.h"

namespace {
// The tip of a building without levels.
constexpr const char* kNoLevelsTip = "46";
constexpr float kSignRise = 0.1f;
constexpr float kSignPeriod = 1.0f;
constexpr float kShakeTime = 0.15f;
constexpr float kShakeStrength = 0.05f;
constexpr int kShakeVibrato = 10;
constexpr int kNormalDamage = 1;
// role_db.classId of the bases whose sign follows their vehicle or the build menu.
constexpr int kBuildSpotClass = 1;
constexpr int kPlaneBaseClass = 10;
constexpr int kBoatBaseClass = 13;
constexpr int kBuildSpotGroup = 1;
constexpr int kPlaneGroup = 2;
constexpr int kBoatGroup = 3;
}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void EntityBuilding::init() {
  fsm.registerState(
      BuildingState::Normal, [this](const std::any& d) { enterNormal(d); }, [this](float dt) { updateNormal(dt); },
      [this] { leaveNormal(); });
  fsm.registerState(
      BuildingState::Dead, [this](const std::any& d) { enterDead(d); }, [this](float dt) { updateDead(dt); });
  EntityRole::init();
  mover = std::make_shared<MoveNone>();
  mover->reset(this);
  resetUp();
  updatelvupSign(GameManager::Inst && GameManager::Inst->isFreeTime());
  inited_ = true;
  // Without a view the state waits: OnEntityLoaded sees inited_ and enters Normal once the view is
  // bound.
  if (gameObject) fsm.setNextState(BuildingState::Normal);
}

void EntityBuilding::unuse() {
  EntityRole::unuse();
  collisionMap.clear();
}

void EntityBuilding::dispose() {
  // The sign's tween is set to loop, so it is killed here while the sign can still be reached.
  if (auto* sign = lvupGo.get()) platform::tween::kill(sign->transform());
  disposed_ = true;
  collisionMap.clear();
  EntityRole::dispose();
}

void EntityBuilding::OnEntityLoaded() {
  EntityRole::OnEntityLoaded();
  initPhy();
  platform::GameObject* view = gameObject.get();
  if (!view) return;
  auto* bar = view->findChild(kBarChild);
  hpBar = platform::Ptr<platform::render::SpriteRenderer>::from(
      bar ? bar->getComponent<platform::render::SpriteRenderer>() : nullptr);
  if (auto* r = hpBar.get()) {
    // The size set in the view counts as full HP. It must be stored before setCurHp below, which
    // computes the bar from these two values and would otherwise draw it with zero size.
    originBarWidth = r->size().x;
    originBarHeight = r->size().y;
    // The HP was set before the view came.
    setCurHp(curHp());
  }
  shadowGo = platform::Ptr<platform::GameObject>::from(view->findChild(kShadowChild));
  auto* sign = view->findChild(kLvupChild);
  lvupGo = platform::Ptr<platform::GameObject>::from(sign);
  if (sign) {
    auto* t = sign->transform();
    // A loop count of -1 repeats without end; dispose kills the tween.
    platform::tween::localMoveY(t, t->localPosition().y + kSignRise, kSignPeriod).setLoops(-1);
  }
  // A view bound after init (a building the map's view holds): the level's look and shadow, and
  // the building stands.
  if (inited_) {
    resetLook();
    updatelvupSign(GameManager::Inst && GameManager::Inst->isFreeTime());
    // A building that is dead or already in one of the two states keeps its state when a view
    // arrives.
    if (fsm.getState() != BuildingState::Normal && fsm.getState() != BuildingState::Dead && !isDead)
      fsm.setNextState(BuildingState::Normal);
  }
}

void EntityBuilding::resetLook() {
  if (!curUpDb) return;
  playNormalAnim();
  // The scale is the diameter: a radius of 1.5 gives 3 on both axes.
  if (auto* shadow = shadowGo.get()) shadow->transform()->setLocalScale({2 * effectRadius, 2 * effectRadius, 1});
}

void EntityBuilding::Update(float dt) {
  // A state may remove the building from the battle (a destroyed custom tower): it lives out this
  // update.
  auto keep = weak_from_this().lock();
  EntityRole::Update(dt);
  // The base update may have ended in dispose, after which the building must not be struck any
  // more.
  if (disposed_) return;
  updateAttack();
}

// ---- physics relays -----------------------------------------------------------------------------

void EntityBuilding::initPhy() { initCol(); }

void EntityBuilding::initCol() {
  auto* view = gameObject.get();
  if (!view) return;
  for (auto* c : view->getComponentsInChildren<platform::physics::Collider2D>(true)) {
    // Solid colliders report through the collision relay here; triggers are left to initTrigger,
    // which a kind has to call itself or through autoInitPhy.
    if (c->isTrigger()) continue;
    auto* go = c->gameObject();
    auto* relay = go->getComponent<BehaviourCollision>();
    // An existing relay is used again, so a second call adds no second component to the object.
    if (!relay) relay = go->addComponent<BehaviourCollision>().get();
    relay->setCollisionCallback([this](const platform::physics::Collision2D& c2) { onCollisionEnter(c2); },
                                [this](const platform::physics::Collision2D& c2) { onCollisionExit(c2); });
  }
}

void EntityBuilding::initTrigger() {
  auto* view = gameObject.get();
  if (!view) return;
  for (auto* c : view->getComponentsInChildren<platform::physics::Collider2D>(true)) {
    if (!c->isTrigger()) continue;
    auto* go = c->gameObject();
    auto* relay = go->getComponent<BehaviourTrigger>();
    if (!relay) relay = go->addComponent<BehaviourTrigger>().get();
    relay->setTriggerCallback([this](platform::physics::Collider2D* o) { onTriggerEnter(o); },
                              [this](platform::physics::Collider2D* o) { onTriggerExit(o); });
  }
}

void EntityBuilding::autoInitPhy() {
  initCol();
  initTrigger();
}

void EntityBuilding::addCollider(platform::GameObject* go, EntityBase* entity) {
  if (isDead || !go || !entity) return;
  auto* role = dynamic_cast<EntityRole*>(entity);
  // Contacts with anything but an enemy role are dropped, so the strike loop meets enemies only.
  if (!role || role->type != RoleType::Enemy) return;
  // One entry per collider object; a repeated enter keeps the first one, and a single exit removes
  // it.
  if (collisionMap.count(go)) return;
  collisionMap[go] = ReuseInst<EntityRole>(std::static_pointer_cast<EntityRole>(role->shared_from_this()));
}

void EntityBuilding::onCollisionEnter(const platform::physics::Collision2D& collision) {
  auto entity = BehaviourScript::findEntity(collision.collider);
  addCollider(collision.gameObject(), entity.get());
}

void EntityBuilding::onCollisionExit(const platform::physics::Collision2D& collision) {
  collisionMap.erase(collision.gameObject());
}

void EntityBuilding::onTriggerEnter(platform::physics::Collider2D* other) {
  if (!other) return;
  auto entity = BehaviourScript::findEntity(other);
  addCollider(other->gameObject(), entity.get());
}

void EntityBuilding::onTriggerExit(platform::physics::Collider2D* other) {
  if (other) collisionMap.erase(other->gameObject());
}

void EntityBuilding::updateAttack() {
  // Each due enemy deals its own atk to this building.
  strikeDueEnemies([this](EntityRole& enemy) { hurt(enemy.atk, kNormalDamage, 0); });
}

void EntityBuilding::strikeDueEnemies(const std::function<void(EntityRole&)>& strike,
                                      const std::function<bool(EntityRole&)>& canStrike) {
  if (collisionMap.empty()) return;
  std::vector<platform::GameObject*> keys;
  keys.reserve(collisionMap.size());
  // The keys are copied because a strike can change the map: a fatal hit may lead to dispose,
  // which clears it. Each key is therefore looked up again before use, and one that has gone is
  // skipped.
  for (auto& [k, v] : collisionMap) keys.push_back(k);
  const float time = GameManager::gameTime;
  for (auto* key : keys) {
    auto it = collisionMap.find(key);
    if (it == collisionMap.end()) continue;
    auto enemy = it->second.inst();
    if (!enemy || enemy->isDead) {
      collisionMap.erase(it);
      continue;
    }
    // The time is kept on the enemy, not per building, so an enemy touching two buildings strikes
    // one of them per interval, not both.
    if (time < enemy->lastAttackBuildingTime) continue;
    // A refused enemy keeps its old time and is asked again on the next update.
    if (canStrike && !canStrike(*enemy)) continue;
    // At game time 10 with a shotDelta of 1.5 the next strike is due at 11.5. Without shooter data
    // the delay is 0, so the enemy is due again on the next update.
    enemy->lastAttackBuildingTime = time + (enemy->shooterData ? enemy->shooterData->shotDelta : 0);
    strike(*enemy);
  }
}

// ---- states -------------------------------------------------------------------------------------

void EntityBuilding::enterNormal(const std::any&) {
  playNormalAnim();
  // Needed after a revive, since enterDead switched the collider off.
  if (auto* c = collider2d.get()) c->setEnabled(true);
}

void EntityBuilding::updateNormal(float) {}
void EntityBuilding::leaveNormal() {}

void EntityBuilding::enterDead(const std::any&) {
  if (auto* player = animPlayer.get())
    if (curUpDb) player->play(curUpDb->deadAnim, false);
  // With its collider off, the wreck no longer blocks or gathers contacts until enterNormal
  // switches it on again.
  if (auto* c = collider2d.get()) c->setEnabled(false);
}

void EntityBuilding::updateDead(float) {}

// ---- HP and hits --------------------------------------------------------------------------------

void EntityBuilding::setCurHp(float v) {
  // The base stores the value first; the bar is then drawn from curHp(), not from the argument.
  EntityRole::setCurHp(v);
  auto* bar = hpBar.get();
  if (!bar) return;
  const float maxHp = roleData ? roleData->maxHp : 0;
  // No maximum: the bar is drawn empty.
  const float p = maxHp > 0 ? std::clamp(curHp() / maxHp, 0.0f, 1.0f) : 0.0f;
  bar->setSize({p * originBarWidth, originBarHeight});
  // Shifts the centre so that the left edge stays put while the bar shrinks. With a width of 2 and
  // p of 0.25 the bar is 0.5 wide and its centre sits at -0.75, so the left edge remains at -1.
  const float x = -0.5f * originBarWidth + (0.5f * originBarWidth) * p;
  bar->transform()->setLocalPosition({x, 0, 0});
}

void EntityBuilding::fullHp(float hpPercent) {
  if (!roleData) return;
  auto row = getCurUpDb();
  const float base = row ? static_cast<float>(row->hp) : static_cast<float>(roleDb ? roleDb->hp : 0);
  // A row HP of 100 with a mapHpValue of 1.2 gives a maximum of 120. hpPercent is a fraction, so 1
  // refills and 0.5 gives 60.
  roleData->maxHp = mapHpValue * base;
  setCurHp(roleData->maxHp * hpPercent);
  // Comes after the HP is set, because the look is chosen from the current HP and the maximum.
  playNormalAnim();
}

float EntityBuilding::hurt(float totalDamage, int type, int damageTag) {
  playNormalAnim();
  addHurtEffect();
  return EntityRole::hurt(totalDamage, type, damageTag);
}

void EntityBuilding::dead() {
  EntityRole::dead();
  fsm.setNextState(BuildingState::Dead);
}

void EntityBuilding::revive(float) {
  EntityRole::revive(1);
  fsm.setNextState(BuildingState::Normal);
}

void EntityBuilding::addHurtEffect() {
  // Hits within 0.3 s of the last shake do not shake again, so rapid fire does not restart the
  // 0.15 s shake on every hit. updateHurt counts the time down.
  if (leftHurtTime > 0) return;
  leftHurtTime = kHurtEffectTime;
  auto* player = animPlayer.get();
  if (!player) return;
  platform::tween::shakePosition(player->transform(), kShakeTime, kShakeStrength, kShakeVibrato, 90, false, true);
}

void EntityBuilding::updateHurt(float dt) {
  if (leftHurtTime > 0) leftHurtTime -= dt;
}

void EntityBuilding::playNormalAnim() {
  if (isDead) return;
  auto* player = animPlayer.get();
  if (!player || !curUpDb || !roleData) return;
  // With a maximum of 200 the damaged look starts at exactly 100. A row without a damaged
  // animation keeps the normal one at low HP.
  if (curHp() <= 0.5f * roleData->maxHp && !curUpDb->damagedAnim.empty())
    player->play(curUpDb->damagedAnim, false);
  else
    player->play(curUpDb->normalAnim, true);
}

// ---- weapons and skills -------------------------------------------------------------------------

std::shared_ptr<EntityWeapon> EntityBuilding::addWeapon(const std::string& weaponId) {
  auto weapon = EntityRole::addWeapon(weaponId);
  // Besides the role's own handling, the weapon joins the battle-wide list.
  if (weapon) GameManager::allWeapon.push_back(weapon);
  return weapon;
}

std::shared_ptr<EntitySkill> EntityBuilding::addSkill(const std::string& skillId) {
  auto skill = EntityRole::addSkill(skillId);
  if (!skill) return skill;
  const int group = skill->group();
  // Reports the group's level as a highest-value goal and the skill itself as one more gained.
  // resetUp adds skills through here too, so a level that brings a skill also counts.
  mGoal::commit(ACTION_ID::LV_UP, getSkillLevel(group), std::to_string(group), GOAL_COMMIT_MODE::BIGGER);
  mGoal::commit(ACTION_ID::GET_SKILL, 1, skillId, GOAL_COMMIT_MODE::ADD);
  return skill;
}

// ---- levels -------------------------------------------------------------------------------------

std::shared_ptr<db_d::building_up_db> EntityBuilding::upRow(int idx) const {
  if (!roleDb) return nullptr;
  auto rows = db::get_building_up_db_map().get(roleDb->id);
  // An index past the last row gives null, which canLvupOrFix relies on when it asks for the next
  // level.
  if (!rows || idx < 0 || idx >= static_cast<int>(rows->size())) return nullptr;
  return rows->get(static_cast<size_t>(idx));
}

std::shared_ptr<db_d::building_up_db> EntityBuilding::getCurUpDb() const {
  const int rows = getMaxLevel();
  // Must come before the clamp, whose upper bound would be -1 and lie below the lower one.
  if (rows == 0) return nullptr;
  // With 5 rows, level 1 reads row 0, and level 7 is held at row 4.
  return upRow(std::clamp(level - 1, 0, rows - 1));
}

int EntityBuilding::getMaxLevel() const {
  if (!roleDb) return 0;
  auto rows = db::get_building_up_db_map().get(roleDb->id);
  return rows ? static_cast<int>(rows->size()) : 0;
}

// A building without rows has a maximum of 0 and so counts as being at its last level.
bool EntityBuilding::isMaxLevel() const { return level >= getMaxLevel(); }

bool EntityBuilding::canLvupOrFix() const {
  GameManager* gm = GameManager::Inst;
  // A repair is paid from the battle's current exp against the fixCost of the level the building
  // died at.
  if (isDead) return curUpDb && GameManager::curExp >= static_cast<float>(curUpDb->fixCost);
  if (isMaxLevel() || !gm) return false;
  // Levels are 1-based and rows 0-based, so the level itself is the index of the next row: level 2
  // reads row 2, the third level.
  auto next = upRow(level);
  return next && gm->enoughLvup(*next, false);
}

void EntityBuilding::openLvup() {
  // Tested before isDead, so a dead building without rows also gets the tip instead of the repair
  // screen.
  if (getMaxLevel() == 0) {
    mgrAlert::alertText(mgrLanguage::get(kNoLevelsTip));
    return;
  }
  if (isDead)
    BattleSeams::openBuildingRepair(*this);
  else
    BattleSeams::openBuildingUpgrade(*this);
}

void EntityBuilding::onLvup() {
  // The level rises first: resetUp picks the row from it, and fullHp then refills to that row's
  // HP.
  level += 1;
  resetUp();
  fullHp(1);
}

void EntityBuilding::onFreeTime(bool isFreeTime) {
  // Living buildings are refilled for free; a dead one stays dead and has to be repaired.
  if (isFreeTime && !isDead) fullHp(1);
  updatelvupSign(isFreeTime);
}

void EntityBuilding::resetUp() {
  curUpDb = getCurUpDb();
  if (!curUpDb) return;
  if (!curUpDb->skillId.empty()) addSkill(curUpDb->skillId);
  // Set before resetLook, which scales the shadow from it. Without a row the method has already
  // returned and the old radius stays.
  effectRadius = curUpDb->radius;
  resetLook();
}

void EntityBuilding::updatelvupSign(bool isFreeTime) {
  auto* sign = lvupGo.get();
  if (!sign) return;
  if (!isFreeTime) {
    sign->setActive(false);
    return;
  }
  GameManager* gm = GameManager::Inst;
  // Any building of the group offered on this map that can be built now.
  auto anyAffordable = [gm](int gid) {
    if (!gm) return false;
    for (const auto& id : mgrMap::getAllBuildTower(GameManager::mapId(), gid)) {
      auto rows = db::get_building_up_db_map().get(id);
      // The first row of a tower is taken as its building price; ids without rows are passed over.
      if (rows && !rows->empty() && gm->enoughLvup(*rows->get(0), false)) return true;
    }
    return false;
  };
  auto vehicleOr = [&](std::shared_ptr<EntityBuilding> vehicle, int gid) {
    // An existing vehicle answers for its own upgrade or repair; without one, the sign depends on
    // whether any of the group can be built.
    return vehicle ? vehicle->canLvupOrFix() : anyAffordable(gid);
  };
  bool show = false;
  // Without a role row the class is -1, which falls to the default: the building's own upgrade or
  // repair.
  switch (roleDb ? roleDb->classId : -1) {
    case kBoatBaseClass:
      show = vehicleOr(gm ? gm->getBoat() : nullptr, kBoatGroup);
      break;
    case kPlaneBaseClass:
      show = vehicleOr(gm ? gm->getPlane() : nullptr, kPlaneGroup);
      break;
    case kBuildSpotClass:
      show = anyAffordable(kBuildSpotGroup);
      break;
    default:
      show = canLvupOrFix();
  }
  sign->setActive(show);
}
