// The battle's share of start-up without the SDK, whole and at once, for whatever runs a battle
// outside the game's start (the battle runner, the benchmarks, the test fixtures). Battle parts
// wire themselves in here, so every one of those runs gets the same battle.
#include "app/compose/Compose.h"

#include <algorithm>
#include <system_error>

#include "app/compose/RecordStorages.h"
#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityWeapon.h"
#include "framework/app/GameEntry.h"
#include "framework/app/SceneMain.h"
#include "framework/app/TaskManager.h"
#include "framework/app/SceneSplash.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsLayers.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrWeapon.h"

namespace compose {

namespace {
// "Assets/<rest>" of a project path, below the asset tree.
std::filesystem::path inTree(const std::filesystem::path& root, std::string_view projectPath) {
  // "Assets/Data/x.txt" becomes root/Data/x.txt; a path without the prefix is joined as it is.
  constexpr std::string_view kAssets = "Assets/";
  if (projectPath.substr(0, kAssets.size()) == kAssets) projectPath.remove_prefix(kAssets.size());
  return root / std::filesystem::path(std::string(projectPath));
}

// Text handed in wins and the file is then not read. Empty text means "read the file", so a caller
// cannot pass an empty document on purpose.
std::string textOr(const std::string& given, const std::filesystem::path& file) {
  return given.empty() ? platform::files::readFile(file) : given;
}
}  // namespace

std::filesystem::path sourceAssetsRoot() { return GAME_SOURCE_ASSETS_DIR; }

// Puts the skill document straight into the loader's object cache, under the key built from its
// path and an empty second part. A lookup has to build the same key to find it. An entry already
// there is replaced.
void cacheSkillDocument(const std::string& text) {
  const std::string path = SceneSplash::kSkillData;
  ResObject entry;
  entry.assetBundleName = ResLoader::getAssetBundleNameByKey(path);
  entry.obj = std::make_shared<platform::TextAsset>("skill_data", path, text);
  // Starts with one reference that nothing in this function gives back.
  entry.referencedCount = 1;
  ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = entry;
}

// The order matters: the record storage and asset settings are set before the parts that start on
// them, and the documents are loaded before the managers are initialised. On false the earlier
// steps stay in place; nothing is rolled back.
bool installBattle(const BattleSetup& setup) {
  const std::filesystem::path root = setup.assetsRoot.empty() ? sourceAssetsRoot() : setup.assetsRoot;

  installSeams();
  std::error_code ec;
  std::filesystem::create_directories(setup.dataDir, ec);
  platform::Application::setPersistentDataPath(setup.dataDir.string());
  // The storage has to be in place before FileRecord::init on the next line.
  FileRecord::setStorage(std::make_shared<FolderRecordStorage>(setup.dataDir));
  FileRecord::init(nullptr);

  // Set before the bundle manager is created and initialised, so that it starts with the loose
  // asset tree as its root.
  AssetBundleManager::settings().looseAssetsRoot = root.string();
  AssetBundleManager::create();
  AssetBundleManager::Initialize(AppConst::PublishAssetDirName, nullptr);
  GameEntry::installLoaders();

  if (!CfgLoader::loadText(textOr(setup.cfgText, inTree(root, CfgLoader::kCfgPath)))) {
    platform::log::error("installBattle: the configuration document did not load");
    return false;
  }
  // The layer names and the collision matrix, before any view is built on them.
  if (!platform::physics::PhysicsLayers::load(
          textOr(setup.layerText, inTree(root, platform::physics::PhysicsLayers::kLayerFile)))) {
    platform::log::error("installBattle: the layer file did not load");
    return false;
  }
  // With no gravity, bodies move only by what the battle itself does to them.
  platform::physics::Physics2D::setGravity({0, 0});
  mgrMap::init();
  mgrWeapon::init();
  cacheSkillDocument(textOr(setup.skillText, inTree(root, SceneSplash::kSkillData)));

  installRegistrations();
  GameManager::initSetting();
  return true;
}

// Picks the battle's managers out of the full start-up tables by name. They are added in table
// order, base modules first, not in the order of the names below, and a name without a row is
// passed over silently.
platform::GameObject* addBattleManagers() {
  static const char* const kBattleManagers[] = {"mItem",         "mGoal",    "mQuest",  "mgrSound", "mgrLanguage",
                                                "mgrDailyQuest", "mgrSkill", "mgrRole", "mgrStore"};
  auto entry = platform::GameObject::create("Main");
  // Keeps the managers' object alive across the scene load that prepareBattle has under way.
  platform::GameObject::dontDestroyOnLoad(entry.get());
  auto rows = baseModules();
  for (auto& row : managers()) rows.push_back(std::move(row));
  for (auto& row : rows)
    if (std::find(std::begin(kBattleManagers), std::end(kBattleManagers), row.name) != std::end(kBattleManagers))
      row.add(*entry);
  return entry.get();
}

namespace {
// Frames each loading step may take.
constexpr int kStepFrameLimit = 3000;
}  // namespace

// Brings the battle to the point where startGame can run: scene loaded, choices set, resources
// preloaded. It runs frames itself while it waits, and each of the two waits has its own limit of
// 3000 frames.
bool prepareBattle(const BattleStart& start) {
  bool sceneLoaded = false;
  ResLoader::loadSceneAsync(SceneMain::kSceneAsset, [&] { sceneLoaded = true; });
  addBattleManagers();
  if (!platform::Frame::runUntil([&] { return sceneLoaded; }, kStepFrameLimit)) {
    platform::log::error("startBattle: the battle scene did not load");
    return false;
  }

  GameManager::setMapId(start.mapId);
  if (!GameManager::mapDb) {
    platform::log::error("startBattle: no map [" + start.mapId + "]");
    return false;
  }
  // Every weapon is looked up before the GameManager is created, so an unknown id fails early and
  // by name.
  for (const auto& id : start.weaponIds)
    if (!db::get_weapon_db_map().get(id)) {
      platform::log::error("startBattle: no weapon [" + id + "]");
      return false;
    }
  GameManager::heroId = start.heroId;
  // These are static and outlive a battle, so they are put back to neutral values; 1 leaves a
  // multiplied amount unchanged.
  GameManager::weaponId.clear();
  GameManager::isSuper = false;
  GameManager::coinAdd = GameManager::moveSpeedAdd = GameManager::monHpAdd = 1;
  GameManager::create();

  auto task = TaskManager::create("battle");
  bool loaded = false;
  GameManager::Inst->onAddPreLoadRes(*task);
  for (const auto& id : start.weaponIds) GameManager::Inst->preloadWeapon(id, *task);
  // The callback goes in before loadAll, so a load that finishes at once is not missed. Its flag
  // is ignored: loaded means finished, not that each resource was found.
  task->setLoadingCallback([&](bool) { loaded = true; });
  task->loadAll();
  if (!platform::Frame::runUntil([&] { return loaded; }, kStepFrameLimit)) {
    platform::log::error("startBattle: the battle's preload did not finish");
    return false;
  }
  return true;
}

bool startBattle(const BattleStart& start, std::vector<std::shared_ptr<EntityWeapon>>* chosen) {
  if (!prepareBattle(start)) return false;
  GameManager::Inst->startGame();
  // startGame returns nothing that is looked at here; this flag tells whether the battle really
  // began.
  if (!GameManager::isStart) {
    platform::log::error("startBattle: the hero's view did not bind; the battle does not run");
    return false;
  }
  for (const auto& id : start.weaponIds) {
    auto weapon = GameManager::Inst->hero ? GameManager::Inst->hero->addWeapon(id) : nullptr;
    // One entry is pushed per id, null included, so new entries line up with start.weaponIds.
    // Entries already in the vector stay.
    if (chosen) chosen->push_back(weapon);
  }
  return true;
}

}  // namespace compose
