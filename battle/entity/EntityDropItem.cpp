/*
 * Runs a pickup as a small state machine, from waiting on the map through a flight to the grant of
 * what it holds. Loading the view and taking the pickup from the pool both lead to idle, where the
 * distance to the hero and the auto-pickup flags choose the next state. Both flights share one
 * step function, which on arrival first marks the pickup dead and then grants by kind. The kind,
 * place and ids must be set before the first idle frame, because the auto-pickup decision is made
 * there once.
 */
#include "battle/entity/EntityDropItem.h"

#include <cmath>

#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "framework/app/SceneSplash.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int rounded(float v) { return static_cast<int>(std::nearbyint(v)); }

void addToInventory(const char* itemId, int n) {
  if (mItem::Inst) mItem::Inst->addItem(itemId, n, -1);
}
}  // namespace

bool EntityDropItem::isBox(EntityDropType t) {
  // A range test on the enum's values, so the order from Box1 (5) to Skill (8) must stay unbroken.
  const int k = static_cast<int>(t);
  return k >= static_cast<int>(EntityDropType::Box1) && k <= static_cast<int>(EntityDropType::Skill);
}

// ---- pool life cycle ----------------------------------------------------------------------------

void EntityDropItem::init() {
  // The states are registered before the view is loaded, because OnEntityLoaded already asks for
  // Idle.
  fsm.registerState(
      ExpState::Idle, [this](const std::any&) { enterIdle(); }, [this](float dt) { updateDistanceToHero(dt); });
  fsm.registerState(
      ExpState::FlayToHero, [this](const std::any&) { enterFlayToHero(); }, [this](float dt) { updateFlayToHero(dt); });
  fsm.registerState(
      ExpState::FlayToTower, [this](const std::any&) { enterFlayToTower(); },
      [this](float dt) { updateFlayToTower(dt); });
  fsm.registerState(ExpState::Remove, [this](const std::any&) { enterRemove(); });
  EntityBase::init();
  LoadView(poolKey.value_or(""));
}

void EntityDropItem::reuse() {
  EntityBase::reuse();
  // Also when it went to the pool still waiting, so "idle" is not entered again.
  autoPickPending_ = true;
  fsm.setNextState(ExpState::Idle);
}

void EntityDropItem::unuse() {
  EntityBase::unuse();
  if (auto* bubble = qipao.get()) bubble->setActive(false);
  // Skill pickups and custom items share a view: the next one starts from the view's own icon.
  if (auto* icon = spriteIcon.get()) icon->setSprite(defaultIcon_);
  autoPickToHero = autoPickToTower = false;
  count = 0;
  itemId.clear();
  skillId.clear();
  // The far value keeps the next use from being picked up on an old distance, and a zero timer
  // makes its first idle frame with a hero measure at once.
  distanceToHero = kFarAway;
  leftUpdateTime = 0;
}

void EntityDropItem::OnEntityLoaded() {
  EntityBase::OnEntityLoaded();
  platform::GameObject* view = gameObject.get();
  auto* icon = ObjExtentions::FindChild(view, kIconChild);
  spriteIcon = platform::Ptr<platform::render::SpriteRenderer>::from(
      icon ? icon->getComponent<platform::render::SpriteRenderer>() : nullptr);
  // Remembered so that unuse() can put it back after checkItemIcon() or other code changed the
  // sprite.
  defaultIcon_ = spriteIcon ? spriteIcon->sprite() : nullptr;
  auto* bubble = ObjExtentions::FindChild(view, kBubbleChild);
  qipao = platform::Ptr<platform::GameObject>::from(bubble);
  if (bubble) bubble->setActive(false);
  fsm.setNextState(ExpState::Idle);
  // A custom item whose view arrived after start() gets its icon now rather than the view's default.
  checkItemIcon();
}

void EntityDropItem::updateSortOrder() {
  auto* player = animPlayer.get();
  if (!player) return;
  if (auto* r = player->render.get()) r->setSortingOrder(kSortOrder);
}

void EntityDropItem::start() {
  // The kind must be set by now, as isBox() reads it.
  if (isBox()) QFEventDispatcher::DispatchEventImm(MSG::ADD_ARROW_ITEM, shared_from_this());
  checkItemIcon();
}

void EntityDropItem::checkItemIcon() {
  // Called from both start() and OnEntityLoaded(): whichever comes first without a view or an item
  // id does nothing, and the later call sets the icon. Pickups with a skillId are left alone.
  if (!bLoaded || !spriteIcon || !skillId.empty() || itemId.empty()) return;
  auto row = db::get_item_db(itemId);
  // The row must hold exactly two strings, the atlas name and the sprite name within it.
  if (!row || row->sprite.size() != 2) return;
  ObjExtentions::LoadSprite(spriteIcon.get(), std::string(SceneSplash::kAtlasFolder) + row->sprite[0] + ".spriteatlas",
                            row->sprite[1]);
  if (row->sprite[1] == kBubbleSprite)
    if (auto* bubble = qipao.get()) bubble->setActive(true);
}

void EntityDropItem::dead() {
  isDead = true;
  setAutoRemove(true);
  // Leaving the states stops the idle and flight steps, so an ended pickup cannot arrive a second
  // time.
  fsm.setNextState(SimpleFSM::ST_NONE);
}

void EntityDropItem::gotoHero() {
  if (!isBox()) fsm.setNextState(ExpState::FlayToHero);
}

// ---- waiting ------------------------------------------------------------------------------------

// The pool enters "idle" before the factory sets the kind and the place: the decision waits for
// the first idle frame.
void EntityDropItem::enterIdle() { autoPickPending_ = true; }

void EntityDropItem::decideAutoPick() {
  // Other kinds keep both flags false from unuse() unless something else sets them.
  if (type != EntityDropType::Exp) return;
  if (GameManager::isAutoPickup())
    autoPickToHero = true;
  else if (BattleSeams::towerShopPosition())
    autoPickToTower = BattleSeams::towerShopInPickDistance(position());
  else
    autoPickToTower = false;
}

void EntityDropItem::updateDistanceToHero(float dt) {
  if (autoPickPending_) {
    autoPickPending_ = false;
    decideAutoPick();
  }
  Hero* hero = GameManager::battleHero();
  if (!hero) return;
  leftUpdateTime -= dt;
  // Only kinds 0 to 4 refill the timer below; for the others it stays at or under zero, so they
  // measure every frame.
  if (leftUpdateTime <= 0) {
    distanceToHero = platform::Vector2::distance(position(), hero->position());
    if (static_cast<int>(type) <= static_cast<int>(EntityDropType::Pickup)) {
      leftUpdateTime = kMeasureInterval;
      // Checked only together with a measurement, and not for chests, skills or custom items,
      // which therefore stay however far away they are.
      if (!GameMap::screenMapObjectOutSide.contains(position())) {
        fsm.setNextState(ExpState::Remove);
        return;
      }
    }
  }
  // Without role data the range is 0, which no distance is below, so only the auto-pickup flags
  // can start a flight.
  const float pickRange = hero->roleData ? hero->roleData->pickRange : 0;
  // Chests pass two tests: with a range of 2 and a distance of 1.2 a gem flies off while a chest
  // waits for less than 0.5.
  if (distanceToHero < pickRange || autoPickToHero) {
    if (!isBox())
      gotoHero();
    else if (distanceToHero < kTouchDistance)
      fsm.setNextState(ExpState::FlayToHero);
  } else if (autoPickToTower) {
    fsm.setNextState(ExpState::FlayToTower);
  }
}

// Ends the pickup without passing through onReachHero(), so nothing is granted.
void EntityDropItem::enterRemove() {
  isDead = true;
  setAutoRemove(true);
}

// ---- flying -------------------------------------------------------------------------------------

void EntityDropItem::enterFlayToHero() { curSpeed = isBox() ? kBoxStartSpeed : kBackOffSpeed; }

void EntityDropItem::updateFlayToHero(float dt) {
  // Without a hero the pickup hangs where it is and keeps its speed.
  if (Hero* hero = GameManager::battleHero()) flyTowards(hero->position(), dt);
}

// A negative speed moves it away from the target first: from -5 with 15 added per second it turns
// round after a third of a second.
void EntityDropItem::enterFlayToTower() { curSpeed = kBackOffSpeed; }

void EntityDropItem::updateFlayToTower(float dt) {
  // The shop can go while the pickup is on its way: it flies on to the hero.
  if (auto shop = BattleSeams::towerShopPosition()) {
    flyTowards(*shop, dt);
    return;
  }
  // The state and the speed reached so far are kept, so the pickup changes course without backing
  // off again.
  autoPickToTower = false;
  updateFlayToHero(dt);
}

bool EntityDropItem::flyTowards(platform::Vector2 target, float dt) {
  const platform::Vector2 d = target - position();
  // Compared with the full speed, not the current one: at 9 and dt 0.02 it arrives within 0.18,
  // even while still backing off. As curSpeed is capped at moveSpeed, a step cannot overshoot the
  // target.
  if (d.magnitude() <= moveSpeed * dt) {
    // Marked dead before the grant, so whatever the grant sets off already finds this pickup
    // ended.
    dead();
    onReachHero();
    return true;
  }
  // The cap also applies to chests: their start speed of 20 drops to the default 9 on the first
  // step.
  curSpeed = std::min(curSpeed + kAcceleration * dt, moveSpeed);
  setPosition(position() + d.normalized() * (curSpeed * dt));
  return false;
}

// ---- arrival ------------------------------------------------------------------------------------

void EntityDropItem::playGemSound() {
  // Made once: gems arrive in streams, and the name is too long to be built off the heap.
  static const std::string gemSound = kGemSound;
  mgrSound::playSoundIfTimeout(gemSound, kGemSoundInterval);
}

// Also runs on arrival at the shop tower, with the same effects.
void EntityDropItem::onReachHero() {
  GameManager* gm = GameManager::Inst;
  Hero* hero = GameManager::battleHero();
  switch (type) {
    case EntityDropType::Exp:
      if (gm) gm->addExp(count);
      playGemSound();
      break;
    case EntityDropType::Coin: {
      // Rounded once, so the battle's total and the inventory grow by the same number.
      const int n = rounded(count);
      GameManager::totalCoin += n;
      addToInventory(kCoinItem, n);
      playGemSound();
      break;
    }
    case EntityDropType::Diamon:
      addToInventory(kDiamondItem, rounded(count));
      break;
    case EntityDropType::Hp:
      // The sound plays even when there is no hero to heal.
      if (hero) hero->healByRate(db::game_cnf::hp_heal_rate);
      playGemSound();
      break;
    case EntityDropType::Pickup:
      if (gm) gm->pickupAllItem();
      playGemSound();
      break;
    case EntityDropType::Box1:
    case EntityDropType::Box2:
    case EntityDropType::Box3:
      BattleSeams::alertBox(static_cast<int>(type));
      break;
    case EntityDropType::Skill:
      // An empty id leaves before the sound.
      if (skillId.empty()) break;
      if (hero) hero->addSkill(skillId);
      playGemSound();
      break;
    case EntityDropType::CustomItem: {
      auto row = db::get_item_db(itemId);
      if (!row) break;
      // An item whose row names a skill grants that skill and ignores count; otherwise the item
      // itself is added, without a sound.
      if (row->skillId.empty()) {
        if (gm) gm->addItem(itemId, rounded(count));
        break;
      }
      if (hero) hero->addSkill(row->skillId);
      playGemSound();
      break;
    }
  }
}
