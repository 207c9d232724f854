/*
 * Applies area effects around standing towers: weapon power and healing for the hero, slowing and
 * revealing for monsters, and gem collection for the shop. The polling towers share one countdown
 * that calls poll() while the tower is in Normal, and leaving Normal calls undo(). Where towers
 * can overlap, the result is worked out afresh from the whole set of towers instead of being added
 * and subtracted, so the order in which they poll or fall does not matter. The shop does not poll;
 * it measures gems when it stands up, is placed or levels up.
 */
#include "combat/tower/SupportTowers.h"

#include <algorithm>
#include <limits>

#include "battle/actors/Hero.h"
#include "battle/actors/MoveBase.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityDropItem.h"
#include "combat/skill/mgrSkill.h"
#include "combat/tower/TowerClassId.h"
#include "framework/data/db.h"
#include "progression/maps/mgrRole.h"

namespace {
Hero* battleHero() { return GameManager::battleHero(); }

// Every standing tower of kind T in the battle but `leaving`.
template <class T>
std::vector<T*> standingTowers(const T* leaving) {
  std::vector<T*> out;
  GameManager* gm = GameManager::Inst;
  if (!gm) return out;
  // The leaving tower is excluded by pointer, so the result does not depend on what its state
  // reads in the middle of the switch.
  for (const auto& b : gm->buildingList)
    if (auto* t = dynamic_cast<T*>(b.get()); t && t != leaving && t->fsm.getState() == EntityBuilding::BuildingState::Normal)
      out.push_back(t);
  return out;
}

// A role exactly on the radius counts as inside, unlike the shop's strict pick test.
bool within(const EntityBuilding& tower, const EntityRole& role) {
  return platform::Vector2::distance(tower.position(), role.position()) <= tower.effectRadius;
}

// Every live monster with a loaded view.
template <class F>
void foreachLoadedMonster(F&& f) {
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->monsterList) return;
  const auto list = gm->monsterList->getList();
  for (const auto& m : list)
    if (m && !m->isDead && m->bLoaded) f(*m);
}
}  // namespace

// ---- the polling family -------------------------------------------------------------------------

void TowerPolling::updateNormal(float dt) {
  EntityTower::updateNormal(dt);
  leftUpdateTime -= dt;
  if (leftUpdateTime > 0) return;
  // The countdown restarts from the full interval and drops any overshoot: at 0.2 s with frames of
  // 0.15 s, polls come 0.3 s apart, and one long frame still gives a single poll.
  leftUpdateTime = pollInterval();
  poll();
}

void TowerPolling::leaveNormal() {
  EntityTower::leaveNormal();
  undo();
}

bool TowerPolling::isStanding() const { return !disposed_ && fsm.getState() == BuildingState::Normal; }

// Without a curUpDb row this is 0, so such a tower adds no power and heals nothing.
float TowerPolling::param() const { return curUpDb ? curUpDb->param : 0; }

// ---- TowerPower ---------------------------------------------------------------------------------

TowerPower::~TowerPower() { std::erase(towerList, this); }

void TowerPower::init() {
  EntityTower::init();
  // Listed once even if init() runs again; a second entry would count the tower's param twice in
  // the sum.
  if (std::find(towerList.begin(), towerList.end(), this) == towerList.end()) towerList.push_back(this);
}

void TowerPower::dispose() {
  EntityTower::dispose();
  // Taken off the list before the switch-off, so a recalculation no longer meets this tower. If
  // undo() has already switched it off, changeState() returns early.
  std::erase(towerList, this);
  changeState(false);
}

void TowerPower::changeState(bool state) {
  if (state == isPowerState) return;
  // Must be stored before the update, because the sum reads this flag from the listed towers.
  isPowerState = state;
  updatePowerState();
}

void TowerPower::updatePowerState() {
  Hero* hero = battleHero();
  if (!hero || !hero->powerValue.contains(PowerValueId::Tower)) return;
  // Summed from zero on each flip: with params 0.1 and 0.2 both on the slot holds 0.3, and when
  // the first goes off it becomes 0.2 with no rounding left over.
  float sum = 0;
  for (const TowerPower* t : towerList)
    if (t->isPowerState) sum += t->param();
  hero->powerValue.set(PowerValueId::Tower, sum);
  hero->updateWeaponDamage();
}

void TowerPower::poll() {
  Hero* hero = battleHero();
  // A missing hero counts as out of range and switches the tower off.
  changeState(hero && within(*this, *hero));
}

// ---- TowerHeal ----------------------------------------------------------------------------------

void TowerHeal::poll() {
  Hero* hero = battleHero();
  if (hero && !hero->isDead && within(*this, *hero)) hero->heal(param());
}

// ---- TowerCold ----------------------------------------------------------------------------------

void TowerCold::applyToAllMonsters(const TowerCold* leaving) {
  const auto towers = standingTowers<TowerCold>(leaving);
  foreachLoadedMonster([&](Monster& m) {
    if (!m.mover) return;
    // Infinity marks "inside no tower". Starting from 1 instead would hide a param above 1. With
    // params 0.5 and 0.7, a monster in both moves at 0.5, in the second alone at 0.7, and outside
    // at 1.
    float scale = std::numeric_limits<float>::infinity();
    for (const TowerCold* t : towers)
      if (within(*t, m)) scale = std::min(scale, t->param());
    m.mover->setMoveScale(MoveScaleValueId::Tower, scale == std::numeric_limits<float>::infinity() ? 1 : scale);
  });
}

// ---- TowerShowInvisible -------------------------------------------------------------------------

void TowerShowInvisible::applyToAllMonsters(const TowerShowInvisible* leaving) {
  const auto towers = standingTowers<TowerShowInvisible>(leaving);
  foreachLoadedMonster([&](Monster& m) {
    if (!m.isInvisible) return;
    const bool inside = std::any_of(towers.begin(), towers.end(), [&](const TowerShowInvisible* t) { return within(*t, m); });
    // Just the Tower bit changes, so other reasons for being revealed stay in the flag.
    if (inside)
      m.showInvisibleFlag |= ShowInvisibleFlag::Tower;
    else
      m.showInvisibleFlag &= ~ShowInvisibleFlag::Tower;
  });
}

// ---- TowerShop ----------------------------------------------------------------------------------

TowerShop::TowerShop() { Inst = this; }

TowerShop::~TowerShop() {
  if (Inst == this) Inst = nullptr;
}

void TowerShop::dispose() {
  EntityTower::dispose();
  // Only this shop: another one built later keeps working.
  if (Inst == this) Inst = nullptr;
}

bool TowerShop::inPickDistance(platform::Vector2 pos) const {
  return platform::Vector2::distance(position(), pos) < effectRadius;
}

// Writes false as well as true, so a gem that falls out of reach after the shop is moved loses its
// pull.
void TowerShop::updateAllDistance() {
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->dropItemList) return;
  for (const auto& d : gm->dropItemList->getList())
    if (d && d->type == EntityDropType::Exp) d->autoPickToTower = inPickDistance(d->position());
}

void TowerShop::enterNormal(const std::any& data) {
  EntityTower::enterNormal(data);
  updateAllDistance();
}

void TowerShop::setBornPosition(platform::Vector2 p) {
  EntityTower::setBornPosition(p);
  // Before the shop stands, measuring is left to enterNormal().
  if (fsm.getState() == BuildingState::Normal) updateAllDistance();
}

void TowerShop::leaveNormal() {
  EntityTower::leaveNormal();
  GameManager* gm = GameManager::Inst;
  if (!gm || !gm->dropItemList) return;
  // Without this reset, gems marked earlier would keep their flag after the shop has gone.
  for (const auto& d : gm->dropItemList->getList())
    if (d && d->type == EntityDropType::Exp) d->autoPickToTower = false;
}

void TowerShop::onLvup() {
  EntityTower::onLvup();
  mgrSkill::randomShopSkills();
  mgrRole::randomZhaoMuRole();
  updateAllDistance();
}

// These getters read curUpDb on each call, so no cached value needs refreshing; without a row the
// price falls back to 1, the other two to 0.
float TowerShop::shopExp() const { return curUpDb ? curUpDb->shopExp : 0; }
float TowerShop::shopPrice() const { return curUpDb ? curUpDb->shopPrice : 1; }
int TowerShop::shopSkillCount() const { return curUpDb ? curUpDb->shopSkillCount : 0; }

// ---- the creator table --------------------------------------------------------------------------

void TowerKinds::registerSupportTowers() {
  using namespace TowerClassId;
  GameManager::registerTowerCreator(Power, GameManager::createTowerCreator<TowerPower>());
  GameManager::registerTowerCreator(Heal, GameManager::createTowerCreator<TowerHeal>());
  // The ScaleSpeed slot builds the cold tower, which works by scaling monster movement.
  GameManager::registerTowerCreator(ScaleSpeed, GameManager::createTowerCreator<TowerCold>());
  GameManager::registerTowerCreator(ShowInvisible, GameManager::createTowerCreator<TowerShowInvisible>());
  GameManager::registerTowerCreator(Shop, GameManager::createTowerCreator<TowerShop>());
}
