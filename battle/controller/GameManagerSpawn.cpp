// The spawners as the controller makes and drives them, the one-time clear, and the two ends of
// spawning.
#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/actors/MonsterCreaterWave.h"
#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrMap.h"

namespace {
// Seconds between the end of the free time and the victory in isPaTaMode.
constexpr float kPaTaWinDelay = 5;
// The clear comes half a second before its minute.
constexpr float kClearLead = 0.5f;
}  // namespace

void GameManager::createMonsterCreater() {
  auto* cameraObject = gameCameraGo.get();
  auto* camera = cameraObject ? cameraObject->getComponent<platform::render::Camera>() : nullptr;
  monCreater = std::make_unique<MonsterCreater>(camera, mapId_);
  // The spawner just decides what appears and when; the entity is made by createMonster through
  // this callback. It has to be set before the first update.
  monCreater->onCreate = [this](const MonsterCreater::CreateItem& item, MonsterCreateFrom from) { createMonster(item, from); };
  const auto* days = db::get_day_night_db_map().get(mapId_).get();
  // A map without day and night rows keeps the one spawner and gets no zero-length update here.
  if (!days || days->empty()) return;
  monCreaterDayNight = std::make_unique<MonsterCreaterDayNight>(mapId_);
  monCreaterDayNight->onCreate = monCreater->onCreate;
  // Both spawners are stepped once with no time passing, the main one first, after both callbacks
  // are in place.
  monCreater->update(0);
  monCreaterDayNight->update(0);
}

void GameManager::addMonsterWave(const std::string& waveId, Monster& owner) {
  // The owner must already be held by a shared_ptr, or shared_from_this throws. Monsters of this
  // wave go through createWaveMonster instead of createMonster.
  auto wave = std::make_unique<MonsterCreaterWave>(waveId, std::static_pointer_cast<EntityRole>(owner.shared_from_this()));
  wave->onCreate = [this](const MonsterCreater::CreateItem& item, MonsterCreateFrom from) { createWaveMonster(item, from); };
  monWaveList.push_back(std::move(wave));
}

void GameManager::updateClearTime() {
  // A clearAllTime of 0 or less turns the clear off, and isClearAll makes it happen once.
  if (clearAllTime <= 0 || isClearAll || !monCreater) return;
  // With clearAllTime 60 the clear comes on the first update at which curWaveTime has reached
  // 59.5.
  if (monCreater->curWaveTime + kClearLead < clearAllTime) return;
  isClearAll = true;
  removeAllMonster();
  monCreater->resetList();
}

namespace {
// Stopped waves stay in the list; nothing is erased here.
void stopWaves(std::vector<std::unique_ptr<MonsterCreaterWave>>& waves) {
  for (auto& w : waves) w->stop();
}
void freezeHero(Hero* hero) {
  if (!hero) return;
  // The hero stays in the scene, but physics no longer moves the body.
  if (auto* body = hero->rigidBody.get()) body->setSimulated(false);
}
}  // namespace

void GameManager::onFreeTimeOver() {
  // 1.
  if (monCreater) monCreater->stop();
  stopWaves(monWaveList);
  // 2.
  freezeHero(hero.get());
  // 3. The timer is the controller's: leaving the battle within those seconds ends nothing.
  if (isPaTaMode) {
    QFEventDispatcher::DispatchEvent(MSG::HIDE_GAME_UI, true);
    Timer::callLater(kPaTaWinDelay, [this] { gameOver(true); }, this);
    // Returning here skips removeAllMonster, so the monsters stay in place during the delay.
    return;
  }
  // 4.
  removeAllMonster();
}

// Both spawners and the monsters' own waves stop before the field is cleared, so that none of them
// refills it while the finish is shown.
void GameManager::onDayNightOver() {
  // 1.
  if (monCreater) monCreater->stop();
  if (monCreaterDayNight) monCreaterDayNight->stop();
  stopWaves(monWaveList);
  // 2.
  freezeHero(hero.get());
  QFEventDispatcher::DispatchEvent(MSG::HIDE_GAME_UI, true);
  removeAllMonster();
  // 3.
  tryShowFinishAnim();
}

void GameManager::tryShowFinishAnim() {
  const std::string anim = mapDb ? mapDb->finishAnim : std::string();
  // No map row, no animation name or an animation already played: each wins the battle at once.
  if (anim.empty() || mgrMap::isFinishAnimPlayed(mapId_)) {
    gameOver(true);
    return;
  }
  // Marked before the load starts, so an animation that fails to load also counts as played and
  // the next win skips it.
  mgrMap::playFninshAnim(mapId_);
  auto self = platform::Ptr<GameManager>::from(this);
  ResLoader::loadRes<platform::PrefabAsset>(anim, [self, anim](std::shared_ptr<platform::PrefabAsset> prefab) {
    GameManager* gm = self.get();
    // The load may finish after the battle was left. The handle then reads null, or the controller
    // is still there but disposed, and the result is dropped.
    if (!gm || gm->isDisposed) return;
    if (!prefab) {
      platform::log::error(fmt::format("tryShowFinishAnim: cannot load [{}]; the battle is won at once", anim));
      gm->gameOver(true);
      return;
    }
    // The animation ends the battle itself when it finishes.
    platform::instantiate(*prefab);
  });
}
