#include "battle/controller/GameManager.h"

#include <fmt/format.h>

#include "framework/core/QFMath.h"
#include "framework/data/FileRecord.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("GameManager", [] { GameManager::resetForTests(); });

constexpr const char* kSkyBoxPath = "Assets/Artist/model/skybox/skybox0{0}.mat";

// Factories registered by the entity classes, kept apart from the tables so a rebuild keeps them.
template <class Fun>
std::map<int, Fun>& registered() {
  static std::map<int, Fun> funs;
  return funs;
}

template <class Fun>
void buildTable(std::vector<Fun>& table, int slots) {
  table.assign(static_cast<size_t>(slots), nullptr);
  for (const auto& [classId, fun] : registered<Fun>()) table[static_cast<size_t>(classId)] = fun;
}

template <class Fun>
void registerCreator(std::vector<Fun>& table, int slots, int classId, Fun fun, const char* kind) {
  if (classId < 0 || classId >= slots) {
    platform::log::error(fmt::format("GameManager: no {} creator slot {} (0..{})", kind, classId, slots - 1));
    return;
  }
  registered<Fun>()[classId] = fun;
  if (static_cast<int>(table.size()) == slots) table[static_cast<size_t>(classId)] = std::move(fun);
}

bool readSwitch(const char* key) { return FileRecord::getData(key).value_or("") != "0"; }
void writeSwitch(const char* key, bool value) { FileRecord::setData(key, value ? "1" : "0"); }
}  // namespace

void GameManager::randomSkyBox() { skyBoxIndex = (skyBoxIndex + QFMath::random(1, 2)) % 4; }

std::string GameManager::skyBoxRes() { return fmt::format(kSkyBoxPath, skyBoxIndex + 1); }

void GameManager::initSetting() {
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

void GameManager::resetForTests() {
  bltCreateFuns.clear();
  monCreateFuns.clear();
  weaponCreateFuns.clear();
  towerCreateFuns.clear();
  skyBoxIndex = 0;
  bEffect_ = bJoyStick_ = bDamageNumber_ = isFirstGame_ = false;
  // Registered factories belong to the entity classes and are kept: they are registered once.
}
