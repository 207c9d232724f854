/*
 * Keeps one fighter's HP, settles the hits its bullets land, and drives its weapons, skills and
 * status effects. init reads the row and fills HP and attack; OnEntityLoaded later binds the
 * view's parts and creates the effects, so code that may run earlier checks them for null. A hit
 * enters through attack on the shooting role, which rolls kill and crit chances, calls hurt on the
 * target, then credits the shooter and starts the element's effect on the target. Update fades the
 * flashes, then runs weapons and effects while the role lives. unuse undoes visible changes before
 * the role is pooled, and reuse refills it.
 */
#include "battle/entity/EntityRole.h"

#include <algorithm>
#include <cmath>

#include "battle/actors/MoveBase.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/DamageTag.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "battle/entity/RoleType.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/entity/StateTag.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace {
using DT = SkillStruct::DamageType;
constexpr int kFire = static_cast<int>(DT::火焰);
constexpr int kPierce = static_cast<int>(DT::穿刺);

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Entry w of a per-day list, clamped to its ends.
template <class T>
T atDay(const std::vector<T>& list, int w) {
  // With 3 entries, day 5 reads index 2 and day -1 reads index 0. The list must not be empty: last
  // would be -1 and clamp needs its low bound not above its high one, so callers test empty()
  // first.
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<size_t>(std::clamp(w, 0, last))];
}
}  // namespace

EntityRole::EntityRole() = default;
EntityRole::~EntityRole() { TriggeredRoles::roleDestroyed(); }

// ---- life cycle ---------------------------------------------------------------------------------

void EntityRole::init() {
  EntityShooter::init();
  const std::string id = poolKey.value_or("");
  roleDb = db::get_role_db_map().get(id);
  if (!roleDb) {
    platform::log::error("EntityRole: no role_db row for [" + id + "]");
    // An empty row stands in for the missing one, so the reads below need no null checks and the
    // role gets the struct's default values.
    roleDb = std::make_shared<db_d::role_db>();
  }
  type = roleDb->type;
  hurtImmunity = roleDb->hurtImm;
  weakType = roleDb->weakType;
  resetMoveSpeed();
  roleData = std::make_shared<DataRole>();
  roleData->maxHp = static_cast<float>(roleDb->hp);
  // The role is its own attacker, so the shooter code takes aim, cooldown and power from it just
  // as it does for a weapon. This uses shared_from_this, so a shared_ptr must already own the
  // role.
  setAttacker(this);
  isChuanCiShield = roleDb->bChuanCiShield;
  // type, roleDb and roleData->maxHp must be set by now: getMaxHp picks its formula by type, and
  // for a role that is not an Enemy it just returns the stored maxHp.
  fullHp(1);
  resetAtk();
  if (!roleDb->skillId.empty()) addSkill(roleDb->skillId);
  LoadView(roleDb->prefab);
}

void EntityRole::resetMoveSpeed() {
  // Clearing first drops modifiers left from before, so repeated calls do not multiply the battle
  // factor in twice.
  moveSpeed.clear();
  moveSpeed.setBaseValue(roleDb ? roleDb->speed : 0);
  moveSpeed.mul(GameManager::moveSpeedAdd);
}

void EntityRole::reuse() {
  EntityShooter::reuse();
  // A new life: handles to the role taken before read null, so it names itself again.
  setAttacker(this);
  // The weapons hold handles to the previous life as well, and without a fresh one their Update
  // would find no attacker and stop shooting.
  for (auto& w : weaponList) w->setAttacker(this);
  resetMoveSpeed();
  fullHp(1);
  resetAtk();
}

void EntityRole::unuse() {
  stopAllBuff();
  lastAttackBuildingTime = 0;
  healNum = 0;
  if (auto* body = rigidBody.get()) body->setMass(originMass);
  // A role pooled in mid-flash would come back whitened. The timer tells whether a flash is
  // running, which is why it is zeroed only after this check.
  if (leftHurtTime > 0)
    if (auto* player = animPlayer.get())
      if (auto* r = player->render.get()) r->setColor(originColor);
  EntityShooter::unuse();
  leftHurtTime = 0;
}

void EntityRole::dispose() {
  for (auto& b : stayBullets_)
    if (auto bullet = b.inst()) bullet->dead();
  stayBullets_.clear();
  roleData.reset();
  for (auto& w : weaponList) w->dispose();
  weaponList.clear();
  EntityShooter::dispose();
}

void EntityRole::OnEntityLoaded() {
  platform::GameObject* view = gameObject.get();
  if (!view) return;
  rigidBody = platform::Ptr<platform::physics::Rigidbody2D>::from(view->getComponent<platform::physics::Rigidbody2D>());
  // Remembered so that unuse can put the mass back after changes made during a life.
  if (auto* body = rigidBody.get()) originMass = body->mass();
  auto* collider = view->getComponentInChildren<platform::physics::Collider2D>(true);
  collider2d = platform::Ptr<platform::physics::Collider2D>::from(collider);
  // Only a circle has a radius to read; with another collider shape _colliderRadius keeps its
  // earlier value.
  if (auto* circle = dynamic_cast<platform::physics::CircleCollider2D*>(collider)) _colliderRadius = circle->radius();
  // Weapons added before the view existed got no parent in addWeapon, which sets one only when
  // gameObject is there. They catch up here.
  for (auto& w : weaponList) {
    w->setParent(this);
    w->setAttacker(this);
  }
  auto* hudun = ObjExtentions::FindChild(view, kShieldChild);
  spriteHudun = platform::Ptr<platform::render::SpriteRenderer>::from(
      hudun ? hudun->getComponent<platform::render::SpriteRenderer>() : nullptr);
  if (auto* s = spriteHudun.get()) s->setColor(alpha0Color);
  auto* point = ObjExtentions::FindChild(view, kShotPointChild);
  // A view without a shot point child shoots from its own origin.
  shotPoint_ = platform::Ptr<platform::Transform>::from(point ? point->transform() : view->transform());
  // Effects of an earlier view are stopped before makeBuffs replaces the pointers; afterwards they
  // could no longer be reached from here.
  stopAllBuff();
  makeBuffs();
}

void EntityRole::makeBuffs() {
  using db::game_cnf;
  platform::GameObject* view = gameObject.get();
  // Each effect gets a tick count and the seconds between ticks. A null child name means the
  // effect has no object of its own in the view.
  auto make = [&](BuffKind kind, const char* child, int ticks, float interval) {
    auto buff = BattleSeams::createBuff(kind, child ? ObjExtentions::FindChild(view, child) : nullptr, *this);
    buff->lifeCount = ticks;
    buff->deltaTime = interval;
    return buff;
  };
  fireBuff = make(BuffKind::Fire, "Fire", game_cnf::fire_buff_count, game_cnf::fire_buff_delta_time);
  eleBuff = make(BuffKind::Ele, "Ele", game_cnf::ele_buff_count, game_cnf::ele_buff_delta_time);
  coldBuff = make(BuffKind::Cold, "Cold", game_cnf::cold_buff_count, game_cnf::cold_buff_delta_time);
  frozenBuff = make(BuffKind::Frozen, nullptr, game_cnf::frozen_buff_count, game_cnf::frozen_buff_delta_time);
  // A single tick with a huge interval: in practice the effect lasts until something stops it.
  smallBuff = make(BuffKind::Small, nullptr, 1, 100000);
  // Oil runs on the cold effect's count and interval, so tuning those two values changes both.
  auto oil = make(BuffKind::Oil, nullptr, game_cnf::cold_buff_count, game_cnf::cold_buff_delta_time);
  oilBuff = std::dynamic_pointer_cast<EntityBuffOil>(oil);
  if (!oilBuff) platform::log::error("EntityRole: the oil effect is not an EntityBuffOil; the role is never oiled");
}

void EntityRole::Update(float dt) {
  EntityShooter::Update(dt);
  // The flash, shield and heal number run before the death check, so a dead role still finishes
  // fading and shows its last heal.
  updateHurt(dt);
  updateHuJia(dt);
  updateHealNum();
  if (isDead) return;
  // The index loop rereads the size each round, so a weapon appended during another weapon's
  // Update neither breaks the loop nor waits for the next frame.
  for (size_t i = 0; i < weaponList.size(); ++i) weaponList[i]->Update(dt);
  updateBuff(dt);
}

// ---- HP -----------------------------------------------------------------------------------------

void EntityRole::setCurHp(float v) {
  const float maxHp = roleData ? roleData->maxHp : 0;
  // The inner max keeps the upper bound at 0 or more, as std::clamp requires. Without roleData the
  // HP becomes 0.
  _curHp = std::clamp(v, 0.0f, std::max(maxHp, 0.0f));
}

// A fraction, not a percentage: 50 HP of 200 gives 0.25. A maximum of 0 gives 0 instead of a
// division by zero.
float EntityRole::leftHpPercent() const { return roleData && roleData->maxHp != 0 ? curHp() / roleData->maxHp : 0; }

float EntityRole::colliderRadius() const {
  auto* t = transform();
  return t ? _colliderRadius * t->localScale().x : _colliderRadius;
}

void EntityRole::fullHp(float hpPercent) {
  if (!roleData) return;
  // The maximum is stored before the HP because setCurHp clamps against it; the other way round, a
  // raised maximum would be cut to the old one.
  roleData->maxHp = getMaxHp();
  setCurHp(roleData->maxHp * hpPercent);
}

float EntityRole::getMaxHp() const {
  if (!roleData) return 0;
  // Roles other than enemies keep the maximum they hold, including what skills added to it. An
  // enemy's is computed afresh from its row on each call.
  if (type != RoleType::Enemy || !roleDb) return roleData->maxHp;
  if (GameManager::isTaFangMode && !roleDb->hpList.empty())
    return GameManager::monHpAdd * static_cast<float>(atDay(roleDb->hpList, GameManager::dayIndex()));
  // Grows with the hero's level: a factor of 1, a rate of 10 and level 3 give 30 HP. The day list
  // above goes first, and the plain row value is the last resort.
  if (roleDb->hpRateWithHero > 0) return GameManager::monHpAdd * roleDb->hpRateWithHero * GameManager::curExpLevel;
  return GameManager::monHpAdd * static_cast<float>(roleDb->hp);
}

void EntityRole::resetAtk() {
  if (!roleDb) return;
  if (GameManager::isTaFangMode && !roleDb->atkList.empty())
    atk = atDay(roleDb->atkList, GameManager::dayIndex());
  else
    atk = roleDb->atk;
}

void EntityRole::heal(float value) {
  if (value <= 0 || !roleData) return;
  const float amount = roleData->allHealRate * value;
  setCurHp(curHp() + amount);
  // Counts the amount before the clamp at maximum HP: healing 10 at 95 of 100 fills the bar but
  // adds 10 to the number shown.
  healNum += amount;
}

void EntityRole::healByRate(float rate) {
  if (rate <= 0 || isDead || !roleData) return;
  heal(roleData->maxHp * rate);
}

// ---- hits ---------------------------------------------------------------------------------------

int EntityRole::onHurtBefore(EntityBullet&) { return 0; }

float EntityRole::hurt(float totalDamage, int damageType, int tag) {
  // Immunity comes before everything else: no HP is lost, no death is checked, and attack receives
  // 0 as the damage taken.
  if (damageType == hurtImmunity) return 0;
  float d = totalDamage;
  if (damageType == kFire && oilBuff && oilBuff->isStart) {
    // Oil multiplies fire damage, and a weakness to fire doubles the result again. With a factor
    // of 1.5, 10 damage becomes 15, or 30 on a weak target.
    d = EntityBuffOil::oilDamageByFire * totalDamage;
    if (damageType == weakType) d *= 2;
  } else {
    if (damageType == weakType) d *= 2;
    if (damageType == kPierce && (stateTag & StateTag::Float)) d *= GameManager::chuan_ci_damage_rate_when_float;
  }
  // Placed after the multipliers so that it overrides them: a shielded role loses exactly 1 per
  // hit, however strong, unless the hit carries the ChuanCi tag.
  if (isChuanCiShield && !(tag & DamageTag::ChuanCi)) d = 1;
  setCurHp(curHp() - d);
  if (curHp() <= 0) dead();
  // The full d comes back, even above the HP that was left: 50 damage on a role with 20 HP returns
  // 50. attack uses this value for totals and life steal.
  return d;
}

void EntityRole::attack(EntityRole& target, EntityBullet& bullet) {
  // A bullet whose shooter is gone still hits, for the attacking role.
  EntityShooter* shooter = bullet.shooter();
  if (!shooter) shooter = this;
  const float killRate = roleData ? roleData->killRate : 0;
  // Only targets whose row allows it can be killed outright. The roll comes first and skips the
  // damage, numbers and effects below.
  if (target.roleDb && target.roleDb->bKill && Tools::randomEnable(killRate)) {
    target.dead();
    return;
  }
  float dmg = shooter->getBulletDamage(bullet.bulletId);
  const bool crit = roleData && Tools::randomEnable(roleData->critRate);
  // With the default critDamage of 2, a hit of 10 becomes 20 before the target's weakness and
  // shield are applied.
  if (crit) dmg *= roleData->critDamage;
  const DT elementType = shooter->bulletTemplateData.damageType;
  const float taken = target.hurt(dmg, static_cast<int>(elementType), shooter->damageTag);
  target.addHurtNum(crit, taken);
  if (target.isChuanCiShield) target.addHuJiaEffect(bullet.position() - target.position());
  shooter->totalDamage += taken;
  // The healing goes to this role even when a weapon fired the bullet, while damage and kill
  // totals stay with the shooter.
  if (shooter->healFromAttackRate > 0) heal(taken * shooter->healFromAttackRate);
  if (target.isDead && target.countsAsKill()) {
    ++shooter->totalKillCount;
    if (shooter->healWhenKill > 0) heal(shooter->healWhenKill);
  }
  switch (elementType) {
    case DT::电流:
      if (target.eleBuff && Tools::randomEnable(db::game_cnf::ele_buff_rate)) target.eleBuff->start();
      break;
    case DT::寒冷:
      if (target.coldBuff) target.coldBuff->start();
      break;
    case DT::火焰:
      // Set before the effect starts, from the damage after weakness and shield: a hit held to 1
      // by the shield leaves a correspondingly weak burn.
      target.fireAtk = taken * db::game_cnf::fire_buff_damage_rate;
      if (target.fireBuff) target.fireBuff->start();
      break;
    case DT::冻结:
      if (target.frozenBuff && Tools::randomEnable(shooter->bulletTemplateData.frozenRate)) target.frozenBuff->start();
      break;
    default:
      break;
  }
  const float force = bullet.bulletData.repelForce;
  // The push runs from this role towards the target, not along the bullet's flight, so a curving
  // bullet still drives the target away from the role.
  if (force > 0 && !(target.roleDb && target.roleDb->bImmunity))
    target.addRepel((target.position() - position()).normalized() * force, true);
}

void EntityRole::addHurtNum(bool bCrit, float damage) {
  if (!GameManager::bDamageNumber()) return;
  // nearbyint rounds halves to the even number in the default rounding mode: 2.5 shows 2 and 3.5
  // shows 4.
  const int shown = static_cast<int>(std::nearbyint(damage));
  BattleSeams::playDamageNumber(std::to_string(shown), positionV3(), bCrit ? kCritColor : platform::Color::white());
}

void EntityRole::dead() { isDead = true; }

void EntityRole::revive(float hpPercent) {
  // The flag is cleared here because fullHp touches only the HP values, and Update skips weapons
  // and effects while it is set.
  isDead = false;
  fullHp(hpPercent);
}

void EntityRole::addRepel(platform::Vector2 dir, bool bAnti) {
  if (frozenBuff && frozenBuff->isStart) return;
  if (!mover) return;
  if (bAnti) dir *= roleDb ? roleDb->anti : 1;
  mover->repelDirection = dir;
}

void EntityRole::addHurtEffect() {
  // A running flash can restart only once 0.05 of its 0.15 seconds are over, so rapid hits do not
  // hold the sprite at full white.
  if (!GameManager::bEffect() || leftHurtTime > 0.1f) return;
  auto* player = animPlayer.get();
  auto* r = player ? player->render.get() : nullptr;
  if (!r) return;
  leftHurtTime = TOTAL_HURT_TIME;
  r->setColor(platform::Color::white());
}

void EntityRole::updateHurt(float dt) {
  if (leftHurtTime <= 0) return;
  leftHurtTime -= dt;
  if (!bLoaded) return;
  auto* player = animPlayer.get();
  auto* r = player ? player->render.get() : nullptr;
  if (!r) return;
  const platform::Color base = frozenBuff && frozenBuff->isStart ? frozenColor : originColor;
  // Starts white and fades to the base colour: with 0.075 seconds left it is halfway. The last
  // step may go below zero, and the clamp then lands exactly on the base.
  r->setColor(platform::Color::lerp(base, platform::Color::white(), clamp01(leftHurtTime / TOTAL_HURT_TIME)));
}

void EntityRole::addHuJiaEffect(platform::Vector2 dir) {
  leftHuJiaTime = TOTAL_HU_JIA_TIME;
  if (auto* s = spriteHudun.get()) s->transform()->setRight({dir.x, dir.y, 0});
}

void EntityRole::updateHuJia(float dt) {
  auto* s = spriteHudun.get();
  if (leftHuJiaTime <= 0 || !s) return;
  leftHuJiaTime -= dt;
  s->setColor(platform::Color::lerp(alpha0Color, platform::Color::white(), clamp01(leftHuJiaTime / TOTAL_HU_JIA_TIME)));
}

void EntityRole::updateHealNum() {
  // Small heals gather until they make about one point: three heals of 0.4 show a single 1, and
  // the remainder is dropped. The limit just under 1 absorbs float error in such sums.
  if (!GameManager::bDamageNumber() || healNum <= 0.9999f) return;
  const int shown = static_cast<int>(std::nearbyint(healNum));
  BattleSeams::playDamageNumber(std::to_string(shown), positionV3(), kHealColor);
  healNum = 0;
}

// ---- weapons and skills -------------------------------------------------------------------------

std::shared_ptr<EntityWeapon> EntityRole::addWeapon(const std::string& weaponId) {
  // The row is required: without one the role gets no weapon (the lookup logs the missing id).
  auto row = db::get_weapon_db(weaponId);
  if (!row) return nullptr;
  auto weapon = GameManager::createWeapon(row->classId, weaponId);
  if (!weapon) return nullptr;
  weaponList.push_back(weapon);
  if (gameObject) weapon->setParent(this);
  // The weapon is listed and has its attacker before the skills hear of it, so their callbacks
  // meet a usable weapon.
  weapon->setAttacker(this);
  for (auto& skill : skillList) skill->onWeaponAdd(*weapon);
  // Added after the loop, since addSkill changes skillList and would invalidate its iterators.
  if (weapon->weaponDb && !weapon->weaponDb->skillId.empty()) addSkill(weapon->weaponDb->skillId);
  return weapon;
}

void EntityRole::removeWeapon(const std::string& weaponId) {
  auto it = std::find_if(weaponList.begin(), weaponList.end(), [&](const auto& w) { return w->weaponId == weaponId; });
  if (it == weaponList.end()) return;
  // This copy keeps the weapon alive between erase and dispose. With duplicate ids only the first
  // weapon goes.
  auto weapon = *it;
  weaponList.erase(it);
  weapon->dispose();
}

void EntityRole::updateWeaponDamage() {
  for (auto& w : weaponList) w->updateAllBulletDamage();
}

std::shared_ptr<EntitySkill> EntityRole::addSkill(const std::string& skillId) {
  auto data = BattleSeams::getSkill(skillId);
  if (!data) return nullptr;
  auto skill = BattleSeams::createSkill(skillId, data);
  // Listed before its callback runs, so containsSkill and getSkillLevel already count it there.
  // The callback may change the list too, so the entry is searched for again before removal.
  skillList.push_back(skill);
  if (skill->onSkillAddToRole(*this)) {
    // Used up at once: the role does not keep it.
    auto it = std::find(skillList.begin(), skillList.end(), skill);
    if (it != skillList.end()) skillList.erase(it);
  }
  return skill;
}

bool EntityRole::containsSkill(const std::string& skillId) const {
  return std::any_of(skillList.begin(), skillList.end(), [&](const auto& s) { return s->skillId == skillId; });
}

int EntityRole::getSkillLevel(int group) const {
  // A level is the number of held skills of the group: three of group 7 mean level 3.
  return static_cast<int>(std::count_if(skillList.begin(), skillList.end(), [&](const auto& s) { return s->group() == group; }));
}

void EntityRole::onShot(EntityShooter*, EntityRole*) {}

platform::Transform* EntityRole::getShotPoint() { return shotPoint_.get(); }

void EntityRole::findNearestEnemy(float shotRadius, int count, std::vector<EntityRole*>& out) {
  GameManager* gm = GameManager::Inst;
  if (!gm) {
    out.clear();
    return;
  }
  platform::Transform* point = getShotPoint();
  const platform::Vector3 at = point ? point->position() : positionV3();
  gm->findNearestMonster({at.x, at.y}, shotRadius, count, out);
}

// ---- status effects -----------------------------------------------------------------------------

int EntityRole::getRenderOrder() {
  auto* player = animPlayer.get();
  auto* r = player ? player->render.get() : nullptr;
  return r ? r->sortingOrder() : 0;
}

void EntityRole::updateBuff(float dt) {
  // makeBuffs sets these five effects together, so fireBuff speaks for them all. oilBuff has its
  // own check because its cast can fail.
  if (isDead || !fireBuff) return;
  const int r = getRenderOrder();
  // Fire is given the order just above the body and electricity the one above that, so the two do
  // not compete for one layer when both are active.
  fireBuff->updateTick(dt, r + 1);
  eleBuff->updateTick(dt, r + 2);
  coldBuff->updateTick(dt, r);
  frozenBuff->updateTick(dt, r);
  smallBuff->updateTick(dt, r);
  if (oilBuff) oilBuff->updateTick(dt, r);
}

// Runs also before the effects exist, on the first view load, hence the null check.
void EntityRole::stopAllBuff() {
  for (EntityBuff* b : {fireBuff.get(), eleBuff.get(), coldBuff.get(), frozenBuff.get(), smallBuff.get(),
                        static_cast<EntityBuff*>(oilBuff.get())})
    if (b) b->stop();
}

void EntityRole::addStayBullet(EntityBullet& bullet) {
  auto self = std::static_pointer_cast<EntityBullet>(bullet.shared_from_this());
  // A bullet is kept once, however often it is added.
  for (auto& b : stayBullets_)
    if (b.inst() == self) return;
  stayBullets_.emplace_back(self);
}

void EntityRole::removeStayBullet(EntityBullet& bullet) {
  auto self = std::static_pointer_cast<EntityBullet>(bullet.shared_from_this());
  stayBullets_.erase(std::remove_if(stayBullets_.begin(), stayBullets_.end(),
                                    [&](ReuseInst<EntityBullet>& b) {
                                      auto i = b.inst();
                                      // Handles whose bullet is gone are swept out along with the
                                      // named one, so the list does not pile up dead entries.
                                      return !i || i == self;
                                    }),
                     stayBullets_.end());
}
