// The controller's class-wide state and its life cycle: creation step, start and teardown.
#include "battle/controller/GameManager.h"

#include <fmt/format.h>

#include "battle/controller/BattleSeams.h"
#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/actors/MonsterCreaterWave.h"
#include "battle/entity/EntityBuff.h"
#include "battle/entity/EntityBuilding.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityDropItem.h"
#include "battle/world/CameraController.h"
#include "battle/world/GameMap.h"
#include "battle/world/WayPoint.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/res/ResLoader.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mGoal.h"
#include "progression/rewards/mgrStore.h"

namespace {
// The constant only carries the call: its initialiser adds resetForTests to the reset hooks during
// static initialisation, so nothing has to call it by hand.
const int kResetHook = platform::registerResetHook("GameManager", [] { GameManager::resetForTests(); });

constexpr const char* kTaFangGiftGoods = "3";
constexpr float kTaFangGiftExp = 300;
constexpr const char* kTaFangGiftSkill = "930_0";
constexpr const char* kCorridorTopPrefab = "Assets/Game/res/prefab/TuShuGuanTop.prefab";
constexpr const char* kCorridorBottomPrefab = "Assets/Game/res/prefab/TuShuGuanBottom.prefab";

// Factories registered by the entity classes, kept apart from the tables so a rebuild keeps them.
template <class Fun>
std::map<int, Fun>& registered() {
  // Built on the first call, so an entity class may register from its own static initialiser,
  // whatever the order in which source files are initialised. Each delegate type gets its own map,
  // so bullet class 3 and monster class 3 never collide.
  static std::map<int, Fun> funs;
  return funs;
}

template <class Fun>
void buildTable(std::vector<Fun>& table, int slots) {
  // Empties every slot first, then copies in the registered factories. A class id nobody
  // registered stays an empty function, which must be tested before it is called. The index below
  // needs no check because registerCreator lets only ids from 0 to slots - 1 into the map.
  table.assign(static_cast<size_t>(slots), nullptr);
  for (const auto& [classId, fun] : registered<Fun>()) table[static_cast<size_t>(classId)] = fun;
}

template <class Fun>
void registerCreator(std::vector<Fun>& table, int slots, int classId, Fun fun, const char* kind) {
  // With 30 bullet slots, id 29 is accepted, while 30 and -1 are logged and dropped, leaving both
  // the map and the table as they were.
  if (classId < 0 || classId >= slots) {
    platform::log::error(fmt::format("GameManager: no {} creator slot {} (0..{})", kind, classId, slots - 1));
    return;
  }
  // The map takes a copy, since the table may still need the delegate on the next line, where it
  // is moved away. Registering an id again replaces its earlier factory.
  registered<Fun>()[classId] = fun;
  // A full-size table means buildTable has already run. Before that the vector is empty and
  // indexing it would be out of range; the factory then waits in the map for the build.
  if (static_cast<int>(table.size()) == slots) table[static_cast<size_t>(classId)] = std::move(fun);
}

// Only the exact text "0" reads as off; any other stored text counts as on, just as a missing key
// does.
bool readSwitch(const char* key) { return FileRecord::getData(key).value_or("") != "0"; }
void writeSwitch(const char* key, bool value) { FileRecord::setData(key, value ? "1" : "0"); }

// The map's statistics stage: entry 1 in super mode, else entry 0; a missing entry reads as 0.
std::string stageName() {
  const auto& row = GameManager::mapDb;
  const int index = GameManager::isSuper ? 1 : 0;
  return std::to_string(row ? db_d::listAt(row->statistics, index, 0) : 0);
}
}  // namespace

// ---- statics ------------------------------------------------------------------------------------

void GameManager::setMapId(const std::string& id) {
  // The id is kept even when no row is found, so mapId() may name a map while mapDb is null.
  // Readers have to test mapDb itself.
  mapId_ = id;
  mapDb = db::get_map_db_map().get(id);
  if (!mapDb) {
    isTaFangMode = isDeadMode = isPaTaMode = false;
    return;
  }
  // Dead mode counts as tower defence too: a Dead map sets both flags, a TaFang map only the
  // first. Code meant for plain tower defence must also test isDeadMode.
  isTaFangMode = mapDb->mode == MapMode::TaFang || mapDb->mode == MapMode::Dead;
  isDeadMode = mapDb->mode == MapMode::Dead;
  isPaTaMode = mapDb->mode == MapMode::PaTa;
}

bool GameManager::hasTaFangGift() { return mgrStore::getBuyCount(kTaFangGiftGoods) > 0; }

// supMin is in minutes and gameTime in seconds: a supMin of 5 opens this at 300 seconds. Without a
// map row the answer is false.
bool GameManager::canRandomSuperWeapon() { return mapDb && gameTime >= mapDb->supMin * 60.0f; }

void GameManager::initSetting() {
  // The getters read these cached copies and not the save record, so until this has run all four
  // switches read as off.
  bEffect_ = readSwitch(kEffectKey);
  bJoyStick_ = readSwitch(kJoyStickKey);
  bDamageNumber_ = readSwitch(kDamageNumberKey);
  isFirstGame_ = readSwitch(kFirstGameKey);
  initBulletCreater();
  initMonsterCreater();
  initTowerCreater();
  initWeaponCreater();
}

void GameManager::initBulletCreater() { buildTable(bltCreateFuns, kBulletSlots); }
void GameManager::initMonsterCreater() { buildTable(monCreateFuns, kMonsterSlots); }
void GameManager::initTowerCreater() { buildTable(towerCreateFuns, kTowerSlots); }
void GameManager::initWeaponCreater() { buildTable(weaponCreateFuns, kWeaponSlots); }

void GameManager::registerBulletCreator(int classId, BulletCreaterFun fun) {
  registerCreator(bltCreateFuns, kBulletSlots, classId, std::move(fun), "bullet");
}
void GameManager::registerMonsterCreator(int classId, MonsterCreaterFun fun) {
  registerCreator(monCreateFuns, kMonsterSlots, classId, std::move(fun), "monster");
}
void GameManager::registerWeaponCreator(int classId, WeaponCreaterFun fun) {
  registerCreator(weaponCreateFuns, kWeaponSlots, classId, std::move(fun), "weapon");
}
void GameManager::registerTowerCreator(int classId, TowerCreaterFun fun) {
  registerCreator(towerCreateFuns, kTowerSlots, classId, std::move(fun), "tower");
}

// Like the three setters below, this writes the record and the cached copy together; changing only
// one would make the running game and the next start disagree.
void GameManager::setBEffect(bool value) {
  writeSwitch(kEffectKey, value);
  bEffect_ = value;
}
void GameManager::setBJoyStick(bool value) {
  writeSwitch(kJoyStickKey, value);
  bJoyStick_ = value;
}
void GameManager::setBDamageNumber(bool value) {
  writeSwitch(kDamageNumberKey, value);
  bDamageNumber_ = value;
}
void GameManager::setIsFirstGame(bool value) {
  writeSwitch(kFirstGameKey, value);
  isFirstGame_ = value;
}

// ---- life cycle ---------------------------------------------------------------------------------

void GameManager::create() {
  if (Inst) return;
  // Inst is not assigned here: awake does it as part of the creation step that comes with adding
  // the component.
  auto go = platform::GameObject::create(kObjectName);
  go->addComponent<GameManager>();
}

void GameManager::destroy() {
  if (!Inst) return;
  // At once, so the teardown has run when destroy returns and a new battle can be created.
  platform::destroyImmediate(Inst->gameObject());
}

GameManager::GameManager() { towerSkillRecord.reserve(16); }

GameManager::~GameManager() {
  // Covers a controller that goes away without onDestroy having cleared the pointer. The
  // comparison keeps an old instance from wiping the pointer of a newer one.
  if (Inst == this) Inst = nullptr;
}

// The creation step.
void GameManager::awake() {
  // 1.
  Inst = this;
  BattleSeams::setConfuseClickStartTime(platform::Time::unscaledTime());
  // 2.
  createLists();
  // 3. The skill reset selects the map's experience table, which step 5 reads.
  allWeapon.clear();
  BattleSeams::skillResetGameState();
  mgrMap::resetGameState();
  mgrRole::resetGameState();
  EntityBuffOil::reset();
  BattleSeams::resetBattleValues();
  // 4. to 7.
  resetBattleState();
  // 8.
  BattleSeams::clearPowerTowers();
  mgrRole::randomZhaoMuRole();
}

void GameManager::resetBattleState() {
  // These statics outlive the controller, so whatever the previous battle left must be overwritten
  // here; instance members start fresh from their own initialisers.
  totalCoin = killCount = totalTuPoShi = 0;
  gameTime = leftAutoPickTime = 0;
  pauseFlag = 0;
  isStart = false;

  curExp = mapDb ? static_cast<float>(mapDb->initExp) : 0;
  curExpLevel = 1;
  curMaxDiamond = mapDb ? mapDb->buildResMax : 0;
  // The battle opens two gems short of the cap: a buildResMax of 10 starts at 8. The row's
  // buildRes is divided by 60 to get the gain per second, so 120 gives 2.
  curDiamond = curMaxDiamond - 2;
  perSecDiamond = mapDb ? mapDb->buildRes / 60 : 0;
  lastExpLevel = curExpLevel;
  // Has to follow the reset of curExpLevel to 1, or the threshold would be that of the level
  // reached in the last battle.
  maxExp = BattleSeams::getExpValue(curExpLevel);

  // Refilled from the limit, which this reset leaves alone, so a limit set before the battle is
  // created takes effect.
  adRevieveCount = maxRevieveCount;
  totalDropItemCount = 0;
  savedExp = 0;
  totalMonsterCount = 0;
  bItemDirty = isTaFangStart = false;

  max_random_mon_count = mapDb ? static_cast<float>(mapDb->maxMonsCount) : 0;
  cur_max_random_mon_count = max_random_mon_count;
  chuan_ci_damage_rate_when_float = 1;
}

// The teardown.
void GameManager::onDestroy() {
  // 1.
  isDisposed = true;
  // 2.
  commitGoal();
  // 3.
  destoryPathPoint();
  // 4.
  BattleSeams::clearPowerTowers();
  if (auto* effect = sunEffect.get()) platform::destroyImmediate(effect);
  if (auto* view = shop.get()) platform::destroyImmediate(view);
  // 5. to 8.
  disposeEntities();
  // 9.
  QFEventDispatcher::RemoveEvent(this);
  // Inst stays set through the disposal above, so entities being disposed can still reach the
  // controller through it.
  if (Inst == this) Inst = nullptr;
  // 10.
  unloadBattleRes();
  // 11.
  weaponId.clear();
  // 12.
  endStageStatistics();
}

void GameManager::commitGoal() {
  // The goals are committed in ADD mode, so a second pass would count the same kills and time
  // twice. The flag lets one pass through per controller.
  if (isCommitted) return;
  isCommitted = true;
  mGoal::commit(ACTION_ID::KILL_COUNT, killCount, "", GOAL_COMMIT_MODE::ADD);
  // Fractions of a second are cut off: 125.9 seconds are committed as 125.
  mGoal::commit(ACTION_ID::GAME_TIME, static_cast<int>(gameTime), heroId, GOAL_COMMIT_MODE::ADD);
  staticMonsterKillCount();
}

// Everything taken down here is still reachable through the controller while it happens. The
// spawners go before the monster list, because their creation callbacks put monsters into it, and
// the hero goes last.
void GameManager::disposeEntities() {
  // 5. Buildings.
  for (auto& building : buildingList) building->dispose();
  buildingList.clear();
  // 6.
  if (monCreater) monCreater->dispose();
  if (monCreaterDayNight) monCreaterDayNight->dispose();
  for (auto& wave : monWaveList) wave->dispose();
  monWaveList.clear();
  // 7. Every entity back to its pool, bullets first.
  if (bulletList) bulletList->RemoveAll();
  if (monsterList) monsterList->RemoveAll();
  if (dropItemList) dropItemList->RemoveAll();
  // 8.
  if (map) {
    map->dispose();
    map.reset();
  }
  if (hero) hero->dispose();
  hero.reset();
}

void GameManager::unloadBattleRes() {
  // The assets are found again from mapDb, mapId_ and isTaFangMode as they stand now. The map must
  // therefore not be changed with setMapId before destroy, or another map's assets would be
  // unloaded.
  if (!mapDb) return;
  if (const auto* rows = db::get_level_tower_db_map().get(mapId_).get()) {
    for (const auto& row : *rows) {
      if (!row->bgRes.empty()) ResLoader::unloadRes(row->bgRes);
      if (!row->mapRes.empty()) ResLoader::unloadRes(row->mapRes);
    }
  }
  if (!mapDb->bgName.empty()) ResLoader::unloadRes(mapDb->bgName);
  // The corridor's assets go where the preload loaded them: on a corridor map.
  if (mapDb->bTuShuGuan) {
    ResLoader::unloadRes(GameMap::kCorridorSprite1);
    ResLoader::unloadRes(GameMap::kCorridorSprite2);
    ResLoader::unloadRes(kCorridorTopPrefab);
    ResLoader::unloadRes(kCorridorBottomPrefab);
  }
  if (isTaFangMode) ResLoader::unloadRes(kShopPrefab);
  // unloadBuilding: the building views this map allows.
  for (const auto& [id, role] : db::get_role_db_map()) {
    // The filter passes roles of type 2 that have a view. An includeMapMode of 0 allows every mode
    // and an empty includeMap every map; a role listing maps "3" and "5" is skipped on map "4".
    if (role->type != 2 || role->prefab.empty()) continue;
    if (role->includeMapMode != 0 && role->includeMapMode != mapDb->mode) continue;
    if (!role->includeMap.empty() && std::find(role->includeMap.begin(), role->includeMap.end(), mapId_) == role->includeMap.end())
      continue;
    ResLoader::unloadRes(role->prefab);
  }
}

void GameManager::endStageStatistics() {
  // Super mode reports false whatever isSuccess holds. stageName reads isSuper and mapDb again, so
  // both must be unchanged since createMap for the end to match the reported start.
  if (isSuper)
    BattleSeams::stageEnd(stageName(), false, "0");
  else
    BattleSeams::stageEnd(stageName(), isSuccess, "0");
}

void GameManager::staticMonsterKillCount() {
  // Sends only what is new since the last call: after 5 committed kills, 2 more make the next call
  // send 2. Entries are zeroed, not erased, which also keeps the loop's iterator valid.
  for (auto& [monsterId, count] : monsterStatis) {
    if (count == 0) continue;
    mGoal::commit(ACTION_ID::KILL_COUNT, count, monsterId, GOAL_COMMIT_MODE::ADD);
    count = 0;
  }
}

// ---- the start --------------------------------------------------------------------------------

void GameManager::startGame() {
  // 1.
  createMap();
  // 2.
  createMonsterCreater();
  // 3.
  createRole(heroId);
  // 4.
  createMapObject();
  // 5.
  refreshMapDropItem();
  // 6.
  updateMapRes();
  // 7.
  if (map) map->initRoleFromPrefab();
  // 8.
  if (isTaFangMode && mapDb) {
    // The wall and the gift come after createRole, since the gift's skill needs the hero. The
    // gift's experience is added straight to curExp, not through addExp, so no level-up is tried
    // here.
    createWall(mapDb->wallId);
    if (hasTaFangGift()) {
      curExp += kTaFangGiftExp;
      if (hero) hero->addSkill(kTaFangGiftSkill);
    }
  }
  // 9.
  platform::physics::Physics2D::setAutoSimulation(true);
  // 10.
  showQuestStartTip();
  // 11.
  mgrMap::consumeMapPlayCount(mapId_);
}

void GameManager::createMap() {
  platform::GameObject* rig = platform::GameObject::find(kRigName);
  if (!rig) {
    // The battle scene brings its rig; a scene without one gets a bare rig so the battle can run.
    platform::log::error(fmt::format("GameManager: the scene has no \"{}\"; a bare camera rig is made", kRigName));
    rig = platform::GameObject::create(kRigName).get();
    rig->transform()->setPosition({0, 0, -10});
    platform::GameObject::create(kCameraName, rig)->addComponent<platform::render::Camera>();
  }
  auto* ctrl = rig->getComponent<CameraController>();
  // A controller already on the rig is reused with its settings; one is added only when there is
  // none.
  if (!ctrl) ctrl = rig->addComponent<CameraController>().get();
  cameraCtrl = platform::Ptr<CameraController>::from(ctrl);
  ctrl->setMaskAlpha(0);
  // A starting size only: updateMapRes runs later in startGame and can set the size of the current
  // wave's row.
  if (auto* cam = ctrl->cam.get()) cam->setOrthographicSize(5);

  // Looked up after the rig is ensured, so the camera made for a bare rig is found as well.
  // Without an object of that name, the map gets the controller's own camera, which may be null.
  platform::GameObject* cameraObject = platform::GameObject::find(kCameraName);
  gameCameraGo = platform::Ptr<platform::GameObject>::from(cameraObject);
  gameCameraTran = platform::Ptr<platform::Transform>::from(cameraObject ? cameraObject->transform() : nullptr);
  auto* camera = cameraObject ? cameraObject->getComponent<platform::render::Camera>() : ctrl->cam.get();
  map = std::make_unique<GameMap>(camera, mapId_);
  if (mapDb) {
    mgrSound::playMusicById(mapDb->music, true);
    fireId = mapDb->fireId;
    fireRate = mapDb->fireRate;
    // Minutes to seconds: a clearMonMin of 2 becomes 120. Without a map row, fireId, fireRate and
    // this keep their member defaults.
    clearAllTime = mapDb->clearMonMin * 60.0f;
  }
  BattleSeams::stageStart(stageName(), "0");
}

void GameManager::createRole(const std::string& id) {
  hero = std::make_shared<Hero>();
  hero->poolKey = id;
  hero->init();
  if (auto* ctrl = cameraCtrl.get()) {
    // The new hero is set before resetPos, so the camera is placed with this hero as its target.
    ctrl->currentHero = hero->gameObject;
    ctrl->resetPos();
  }
  initPaTaData();
}

void GameManager::initPaTaData() {
  if (!isPaTaMode || !hero) return;
  // The chosen start weapon is given with or without a saved run; the rest below needs one.
  if (!weaponId.empty()) hero->addWeapon(weaponId);
  const auto& saved = mgrMap::pata_data;
  if (!saved) return;
  // Overrides the zero from resetBattleState. The wave can be restored here because startGame
  // makes the spawner before the hero.
  gameTime = saved->gameTime;
  if (monCreater) monCreater->resetToWave(saved->curWave);
  for (const auto& skillId : saved->skills) hero->addSkill(skillId);
  hero->reviveValue = saved->reviveCount;
}

void GameManager::resetForTests() {
  // Only the pointer is dropped; the scene object is not destroyed, and destroy() does nothing
  // afterwards.
  Inst = nullptr;
  heroId.clear();
  weaponId.clear();
  mapId_.clear();
  mapDb.reset();
  isSuper = false;
  coinAdd = moveSpeedAdd = monHpAdd = 1;
  deltaTime = gameTime = leftAutoPickTime = 0;
  pauseFlag = 0;
  isStart = isTaFangMode = isDeadMode = isPaTaMode = isTaFangStart = false;
  allWeapon.clear();
  // The values from here on repeat the initialisers in the class, so a changed default or a new
  // static has to be carried over to this function too.
  lastExpLevel = curExpLevel = 1;
  maxRevieveCount = adRevieveCount = 2;
  curDiamond = perSecDiamond = 0;
  curMaxDiamond = 4;
  curExp = maxExp = 0;
  killCount = totalCoin = totalTuPoShi = totalDropItemCount = totalMonsterCount = 0;
  savedExp = 0;
  max_random_mon_count = cur_max_random_mon_count = 300;
  chuan_ci_damage_rate_when_float = 1;
  bltCreateFuns.clear();
  monCreateFuns.clear();
  weaponCreateFuns.clear();
  towerCreateFuns.clear();
  // Unlike the four tables, this factory has no copy in registered(), so it must be registered
  // again before the loot roll can make anything.
  fireCreateFun_ = nullptr;
  bItemDirty = false;
  skyBoxIndex = 0;
  debugMoreTime = 0;
  // Only the cached switches are cleared; the save record is untouched, and initSetting reads it
  // again.
  bEffect_ = bJoyStick_ = bDamageNumber_ = isFirstGame_ = false;
  // Registered factories belong to the entity classes and are kept: they are registered once.
}
