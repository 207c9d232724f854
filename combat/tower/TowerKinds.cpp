/*
 * Adds a timed death to the common tower and builds the battle's core on top of it. A custom tower
 * starts a countdown when it dies and is removed when that runs out; the core reuses the same
 * countdown but ends the battle instead. The core also publishes itself through a static pointer,
 * which init() sets and dispose() or the destructor clears. Registration then ties class ids to
 * these types and hands over to the support and vehicle towers.
 */
#include "combat/tower/TowerKinds.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/SpriteSheetPlayer.h"
#include "battle/world/GameMap.h"
#include "combat/tower/SupportTowers.h"
#include "combat/tower/TowerClassId.h"
#include "combat/tower/VehicleTowers.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/maps/mgrTower.h"

namespace {
// Goes into the second argument of hurt(); the amount of damage is the first.
constexpr int kNormalDamage = 1;
constexpr float kCoreHalfWidth = 0.5f;
constexpr float kCoreWidth = 1;
constexpr float kCoreHeight = 2;
}  // namespace

// ---- TowerCustom --------------------------------------------------------------------------------

void TowerCustom::init() {
  EntityTower::init();
  mgrTower::initTowerUp(roleDb ? roleDb->id : "", [this](const std::string& skillId) { addSkill(skillId); });
}

void TowerCustom::setBornPosition(platform::Vector2 p) {
  // The base call comes first because the sorting order is taken from position() afterwards.
  // Without a loaded view no order is set here.
  EntityTower::setBornPosition(p);
  if (auto* player = animPlayer.get())
    if (auto* r = player->render.get()) r->setSortingOrder(sortOrderOf(position().y));
}

void TowerCustom::enterDead(const std::any& data) {
  EntityTower::enterDead(data);
  // Refilled on each death, so an earlier countdown cannot shorten this one; the core's
  // updateDead() relies on it too.
  deadTime = kDeadTime;
}

void TowerCustom::updateDead(float dt) {
  EntityTower::updateDead(dt);
  deadTime -= dt;
  if (deadTime > 0) return;
  // Kept as the last step: nothing touches this tower after it has been handed over for removal.
  if (GameManager* gm = GameManager::Inst) gm->removeTower(*this);
}

void TowerCustom::onShot(EntityShooter* wp, EntityRole* centerTarget) {
  EntityTower::onShot(wp, centerTarget);
  auto* player = animPlayer.get();
  if (!player || !player->containsAnim(kAtkAnim)) return;
  // Read before play() so the player's present loop setting is what gets passed on.
  const bool loop = player->loop;
  player->play(kAtkAnim, curUpDb ? curUpDb->normalAnim : player->currentAnimName, loop);
}

// ---- TowerDeadBase ------------------------------------------------------------------------------

TowerDeadBase::~TowerDeadBase() {
  if (Inst == this) Inst = nullptr;
}

void TowerDeadBase::init() {
  TowerCustom::init();
  // A second core is logged but not refused: the newer one takes over Inst.
  if (Inst) platform::log::error(kDuplicateCore);
  Inst = this;
  alwaysShowArrowInUi = true;
  // shared_from_this() needs a shared owner, so init() cannot be called from a constructor.
  QFEventDispatcher::DispatchEvent(MSG::ADD_ARROW_ITEM, std::static_pointer_cast<EntityBase>(shared_from_this()));
}

void TowerDeadBase::setBornPosition(platform::Vector2 p) {
  TowerCustom::setBornPosition(p);
  // A core placed at (3, 2) covers x 2.5 to 3.5 and y 1.5 to 3.5; the half width also serves as
  // the drop below y.
  outBound = platform::Rect(p.x - kCoreHalfWidth, p.y - kCoreHalfWidth, kCoreWidth, kCoreHeight);
}

bool TowerDeadBase::isVisible() const { return outBound.overlaps(GameMap::screenRect); }

void TowerDeadBase::dispose() {
  TowerCustom::dispose();
  // Only this core: a newer one that replaced it stays the battle's core.
  if (Inst == this) Inst = nullptr;
}

void TowerDeadBase::updateAttack() {
  // Whatever its strength, a monster at the core costs it exactly 1 HP and dies.
  strikeDueEnemies([this](EntityRole& monster) {
    hurt(1, kNormalDamage, 0);
    monster.dead();
  });
}

void TowerDeadBase::addHurtEffect() {
  // Tested before the base call, so it sees the time left from an earlier hit; hits landing within
  // that time do not shake the screen or warn again.
  if (leftHurtTime <= 0) {
    if (GameManager* gm = GameManager::Inst) gm->shake(kShakeTime, kShakeStrength, kShakeCount);
    QFEventDispatcher::DispatchEvent(MSG::ARROW_WARNING);
  }
  TowerCustom::addHurtEffect();
}

void TowerDeadBase::updateDead(float dt) {
  // Makes the loss fire once: from 0.5 s with frames of 0.2 s the third update reaches -0.1 and
  // ends the battle, and later updates stop here. TowerCustom::updateDead() is not called, since
  // it would remove the core.
  if (deadTime <= 0) return;
  deadTime -= dt;
  if (deadTime > 0) return;
  if (GameManager* gm = GameManager::Inst) gm->gameOver(false);
}

bool TowerDeadBase::isFullHp() const { return roleData && curHp() >= roleData->maxHp; }

// ---- the creator table --------------------------------------------------------------------------

void TowerKinds::registerTowerKinds() {
  using namespace TowerClassId;
  // The bases of planes and boats are plain towers; the vehicles themselves have the Plane and
  // Boat slots.
  for (int classId : {None, Base, Aoe, Normal, Frozen, FeiJiBase, BoatBase})
    GameManager::registerTowerCreator(classId, GameManager::createTowerCreator<EntityTower>());
  GameManager::registerTowerCreator(Custom, GameManager::createTowerCreator<TowerCustom>());
  GameManager::registerTowerCreator(DeadBase, GameManager::createTowerCreator<TowerDeadBase>());
  registerSupportTowers();
  registerVehicleTowers();
}
