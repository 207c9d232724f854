#include "combat/skill/mgrSkill.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/controller/GameManager.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/codec/Json.h"
#include "framework/res/ResLoader.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrSkill", [] { mgrSkill::resetForTests(); });
// Column scans stop at the first name the row type lacks; the caps only guard a runaway loop.
constexpr int kMaxExpColumns = 100;
constexpr int kMaxPriceColumns = 1000;
constexpr int kMaxLevelRows = 99999;
constexpr const char* kUnknownSkill = "找不到技能id:[{0}]";
constexpr const char* kUnknownExpKey = "找不到经验表的key:";

bool listsMap(const std::vector<int>& maps, int mapId) { return std::find(maps.begin(), maps.end(), mapId) != maps.end(); }
}  // namespace

void mgrSkill::start() {
  loadCatalogue();
  skillLockState = Tools::safeParseJson<std::map<std::string, bool>>(FileRecord::getData(kLockKey).value_or(""));
  skillUseState = Tools::safeParseJson<std::vector<int>>(FileRecord::getData(kUseKey).value_or(""));

  maxLevel = db::get_exp_db_map().size();
  expList.assign(static_cast<size_t>(maxLevel) + 1, nullptr);
  initExpValues();

  // Skills a quest unlocks start locked; entries already stored are kept, nothing is saved here.
  for (const auto& [id, quest] : db::get_quest_db_map())
    for (const auto& skillId : quest->skillIds)
      if (!skillId.empty() && !skillLockState.count(skillId)) skillLockState[skillId] = true;

  initPrices();
}

void mgrSkill::loadCatalogue() {
  skillList.clear();
  auto asset = ResLoader::getCache<platform::TextAsset>(kSkillDataPath);
  if (!asset) {
    // Without the document there is no catalogue at all: say so once instead of failing later.
    platform::log::error(std::string("mgrSkill: the skill document is not loaded: ") + kSkillDataPath);
    return;
  }
  auto tree = platform::codec::tryParseJson(asset->text());
  if (tree && tree->is_array()) {
    // A malformed skill is left out; the rest of the catalogue stays usable.
    for (size_t i = 0; i < tree->size(); ++i) {
      try {
        skillList.push_back(std::make_shared<SkillStruct::sSkill>((*tree)[i].get<SkillStruct::sSkill>()));
      } catch (const std::exception& e) {
        platform::log::error(fmt::format("mgrSkill: skill [{}] of the skill document is left out: {}", i, e.what()));
      }
    }
  } else {
    platform::log::error(std::string("mgrSkill: the skill document does not parse: ") + kSkillDataPath);
  }
  ResLoader::unloadRes(kSkillDataPath);
}

void mgrSkill::initExpValues() {
  expValues.clear();
  std::vector<std::string> columns;
  for (int n = 0; n < kMaxExpColumns; ++n) {
    std::string name = "value" + std::to_string(n);
    if (!Tools::containField<db_d::exp_db>(name)) break;
    columns.push_back(name);
    expValues[name];
  }
  const auto& table = db::get_exp_db_map();
  for (int level = 1; level <= kMaxLevelRows; ++level) {
    auto row = table.get(std::to_string(level));
    if (!row) break;
    if (level < static_cast<int>(expList.size())) expList[static_cast<size_t>(level)] = row;
    for (const auto& column : columns) expValues[column].push_back(Tools::getFieldValue<db_d::exp_db, float>(*row, column));
  }
}

void mgrSkill::initPrices() {
  skill_price_data.clear();
  std::vector<std::string> columns;
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    std::string name = "price" + std::to_string(i);
    if (!Tools::containField<db_d::skill_db>(name)) break;
    columns.push_back(name);
  }
  for (const auto& [id, row] : db::get_skill_db_map()) {
    auto& prices = skill_price_data[id];
    for (const auto& column : columns) prices[column] = Tools::getIntField(*row, column);
  }
}

std::shared_ptr<SkillStruct::sSkill> mgrSkill::getSkill(const std::string& id) {
  for (const auto& skill : skillList)
    if (skill->id && *skill->id == id) return skill;
  platform::log::warning(fmt::format(kUnknownSkill, id));
  return nullptr;
}

void mgrSkill::resetGameState() {
  skillWeightModify.clear();
  skillListInGame.clear();
  const int mapId = Tools::safeParseInt(GameManager::mapId());
  for (const auto& skill : skillList) {
    if (!skill->includeMap.empty() && !listsMap(skill->includeMap, mapId)) continue;
    if (!skill->excludeMap.empty() && listsMap(skill->excludeMap, mapId)) continue;
    skillListInGame.push_back(skill);
  }
  curExpKey = GameManager::mapDb ? GameManager::mapDb->expKey : "";
}

float mgrSkill::getExpValue(int level) {
  if (level >= maxLevel) return -1;
  auto it = expValues.find(curExpKey);
  if (it == expValues.end()) {
    platform::log::error(std::string(kUnknownExpKey) + curExpKey);
    return -1;
  }
  if (level < 0 || level >= static_cast<int>(it->second.size())) return -1;
  return it->second[static_cast<size_t>(level)];
}

std::shared_ptr<db_d::exp_db> mgrSkill::getExpDb(int level) {
  if (level < 0 || level >= maxLevel || level >= static_cast<int>(expList.size())) return nullptr;
  return expList[static_cast<size_t>(level)];
}

void mgrSkill::useSkill(int group) {
  if (std::find(skillUseState.begin(), skillUseState.end(), group) != skillUseState.end()) return;
  skillUseState.push_back(group);
  FileRecord::setData(kUseKey, platform::codec::dumpJson(platform::Json(skillUseState)));
}

void mgrSkill::resetForTests() {
  skillListInGame.clear();
  skillWeightModify.clear();
  curExpKey.clear();
  skillList.clear();
  skillLockState.clear();
  skillUseState.clear();
  skill_price_data.clear();
  maxLevel = 0;
  expList.clear();
  expValues.clear();
}
