/*
 * Plants towers as children of a wall once its view has loaded, and runs the oxygen rules of the
 * second wall kind. The shared load step calls the virtual createTower(), so each kind supplies
 * its own layout. For EntityWall2, trigger callbacks on the air area only set bInArea; the state
 * updates read that flag to refill or charge the hero, and leaving the normal state clears it.
 */
#include "battle/entity/EntityWall.h"

#include <cmath>
#include <numbers>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/Behaviours.h"
#include "battle/entity/EntityTower.h"
#include "battle/world/GameMap.h"
#include "battle/world/PropReader.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TransformTweens.h"
#include "progression/maps/mgrRole.h"

namespace {
constexpr float kHalfBound = 1.7f;
constexpr float kBound = 3.4f;
constexpr float kFingerTurn = 30;
constexpr float kFingerTime = 0.4f;
constexpr platform::Vector2 kCorners[] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
constexpr float kRingWidth = 2.5f;
constexpr float kRingHeight = 2.1f;
constexpr int kRingSpots = 8;

// A tower of `id` planted as a child of the wall at `local`.
void plant(EntityWall& wall, const std::string& id, platform::Vector2 local) {
  GameManager* gm = GameManager::Inst;
  if (!gm) return;
  auto tower = gm->createTower(id);
  if (!tower) return;
  tower->setParent(&wall);
  tower->setBornPosition(local);
}

Hero* battleHero() { return GameManager::Inst ? GameManager::Inst->hero.get() : nullptr; }
}  // namespace

// ---- EntityWall ---------------------------------------------------------------------------------

void EntityWall::init() {
  mgrRole::foreachUp(
      [this](int propIndex, float value) {
        if (propIndex == static_cast<int>(PropIndex::墙最大生命)) mapHpValue += value;
      },
      false);
  EntityBuilding::init();
  alwaysShowArrowInUi = true;
}

void EntityWall::OnEntityLoaded() {
  EntityBuilding::OnEntityLoaded();
  // Virtual: an EntityWall2 plants its ring from here, so it must not plant again in its own
  // OnEntityLoaded().
  createTower();
  auto* view = gameObject.get();
  auto* hint = view ? view->findChild(kFingerName) : nullptr;
  finger = platform::Ptr<platform::GameObject>::from(hint);
  if (!hint) return;
  if (GameManager::isFirstGame()) {
    // Tilts the hint by 30 degrees and back, 0.4 seconds each way, with endless loops, so it runs
    // until something kills the tween.
    platform::tween::localRotate(hint->transform(), {0, 0, kFingerTurn}, kFingerTime,
                                 platform::tween::RotateMode::LocalAxisAdd)
        .setEase(platform::tween::Ease::InSine)
        .setLoops(-1, platform::tween::LoopType::Yoyo);
  } else {
    // An endless swing would not end by itself when its target is hidden, so it is killed first.
    platform::tween::kill(hint->transform());
    hint->setActive(false);
  }
}

void EntityWall::setBornPosition(platform::Vector2 p) {
  EntityBuilding::setBornPosition(p);
  // The rectangle starts half a side below and left of the centre: p = {10, 5} gives a corner at
  // {8.3, 3.3} and reaches {11.7, 6.7}. isVisible() tests this rectangle, so a move that bypasses
  // this method would leave it behind.
  outBound = platform::Rect(p.x - kHalfBound, p.y - kHalfBound, kBound, kBound);
}

bool EntityWall::isVisible() const { return outBound.overlaps(GameMap::screenRect); }

void EntityWall::createTower() {
  for (const auto& at : kCorners) plant(*this, kBuildSpotId, at);
  if (mgrRole::isRoleUnlock(kCentreTowerId)) plant(*this, kCentreTowerId, {0, 0});
}

// ---- EntityWall2 --------------------------------------------------------------------------------

void EntityWall2::OnEntityLoaded() {
  EntityWall::OnEntityLoaded();
  auto* view = gameObject.get();
  auto* area = view ? view->findChild(kO2AreaName) : nullptr;
  o2Area = platform::Ptr<platform::GameObject>::from(area);
  if (area) {
    // An area that already carries a relay keeps it, so loading does not add a second one; the
    // callbacks are then pointed at this wall.
    auto* relay = area->getComponent<BehaviourTrigger>();
    if (!relay) relay = area->addComponent<BehaviourTrigger>().get();
    relay->setTriggerCallback([this](platform::physics::Collider2D*) { bInArea = true; },
                              [this](platform::physics::Collider2D*) { bInArea = false; });
  }
  QFEventDispatcher::DispatchEvent(MSG::SHOW_O2_BAR, true);
  alwaysShowArrowInUi = true;
}

void EntityWall2::createTower() {
  for (int i = 0; i < kRingSpots; ++i) {
    // Spots lie 45 degrees apart on an ellipse, starting on the right: i = 0 gives {2.5, 0}, i = 1
    // about {1.77, 1.48} and i = 2 {0, 2.1}.
    const float a = static_cast<float>(i) * 45.0f * std::numbers::pi_v<float> / 180.0f;
    plant(*this, kBuildSpotId, {kRingWidth * std::cos(a), kRingHeight * std::sin(a)});
  }
  if (mgrRole::isRoleUnlock(kCentreTower2Id)) plant(*this, kCentreTower2Id, {0, 0});
}

void EntityWall2::enterNormal(const std::any& data) {
  EntityWall::enterNormal(data);
  if (auto* area = o2Area.get()) area->setActive(true);
}

void EntityWall2::updateNormal(float dt) {
  Hero* hero = battleHero();
  if (bInArea) {
    // The row's param is oxygen per second: a param of 5 with dt 0.02 adds 0.1.
    if (hero && curUpDb) hero->addO2(curUpDb->param * dt);
  } else {
    updateCostO2(dt);
  }
  // Written on every update, so the true that leaveNormal() sets lasts only until the normal state
  // runs again.
  if (hero) hero->setInWater(!bInArea);
}

void EntityWall2::leaveNormal() {
  // Cleared by hand rather than left to an exit callback from an area that is being switched off;
  // a stale true would refill the hero at the next normal update.
  bInArea = false;
  if (auto* area = o2Area.get()) area->setActive(false);
  if (Hero* hero = battleHero()) hero->setInWater(true);
}

void EntityWall2::updateDead(float dt) {
  EntityWall::updateDead(dt);
  // Charges without asking bInArea, as a dead wall gives no air.
  updateCostO2(dt);
}

void EntityWall2::updateCostO2(float dt) {
  updateTime += dt;
  if (updateTime < kCostO2Step) return;
  // Charges the time really gathered, not the fixed step, so no time is lost: updates of 0.04
  // reach 0.12 at the third and cost 0.12. Time below the step is kept while the hero is inside
  // the area and counts on the next way out.
  if (Hero* hero = battleHero()) hero->costO2(updateTime);
  updateTime = 0;
}
