// The battle's asset preload: every view and sprite the battle will need goes into the loading
// task, so entities made during the battle find their assets in the resource cache.
#include <algorithm>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "battle/world/WayPoint.h"
#include "framework/app/TaskManager.h"
#include "framework/core/SkillStruct.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"

namespace {
constexpr const char* kItemSkillPrefab = "Assets/Game/res/prefab/ItemSkill.prefab";
constexpr const char* kNoGroup = "找不到组id:";
// Bounds the mapObjN scan below, which also stops at the first number the map row type has no
// field for.
constexpr int kMaxMapObjects = 99;
constexpr float kQuestBossDefaultTime = 30;
// Skill operations that add a weapon (tower and hero operations).
constexpr int kTowerAddWeapon = static_cast<int>(SkillStruct::RoleProp::增加武器_S);
constexpr int kRoleAddWeapon = static_cast<int>(SkillStruct::HeroProp::增加武器_S);

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Runs `body` with `id` open on `chain`; nothing when it is open already (a cycle).
template <class F>
void onChain(std::vector<std::string>& chain, const std::string& id, F&& body) {
  // The chain holds just the ids now being walked, so a repeat is cut when an id is reached from
  // inside itself. Two branches that share an id still walk it once each, because the first has
  // popped it by then.
  if (contains(chain, id)) return;
  chain.push_back(id);
  body();
  chain.pop_back();
}

// The buildings a map allows: of mode 0 or the map's, on every map or listing this one.
bool buildingOfMap(const db_d::role_db& row, const db_d::map_db& map) {
  if (row.type != 2) return false;
  // The mode is tested before the list: a row with includeMapMode 3 is refused on a map of mode 1
  // even if includeMap names that map. Mode 0 leaves the choice to the list alone.
  if (row.includeMapMode != 0 && row.includeMapMode != map.mode) return false;
  return row.includeMap.empty() || contains(row.includeMap, map.id);
}
}  // namespace

void GameManager::onAddPreLoadRes(TaskManager& task) {
  // The steps below and preloadAllBuilding dereference mapDb without asking again, so a missing
  // row has to end the preload before anything is queued.
  if (!mapDb) {
    platform::log::error("GameManager.onAddPreLoadRes: no map row for [" + mapId_ + "]");
    return;
  }
  // 1.
  task.addPrefab(Hero::kContainerPrefab);
  task.addPrefab(GameMap::kTilePrefab);
  task.addPrefab(kItemSkillPrefab);
  // 2.
  if (mapDb->bTuShuGuan) {
    task.addSprite(GameMap::kCorridorSprite1);
    task.addSprite(GameMap::kCorridorSprite2);
    task.addPrefab(GameMap::kCorridorTop);
    task.addPrefab(GameMap::kCorridorBottom);
  }
  // 3.
  if (isTaFangMode) {
    task.addPrefab(kShopPrefab);
    task.addPrefab(kSunEffectPrefab);
    if (isDeadMode) task.addPrefab(WayPoint::kPrefab);
    preloadAllBuilding(task);
  } else if (isPaTaMode) {
    task.addPrefab(kPortalPrefab);
  }
  // 4. and 5.
  if (!mapDb->bgName.empty()) task.addSprite(mapDb->bgName);
  if (!mapDb->mapRes.empty()) task.addPrefab(mapDb->mapRes);
  // These rows are keyed by the map too and may bring further backgrounds and map views, queued
  // beside those of the map row itself.
  if (auto rows = db::get_level_tower_db_map().get(mapId_)) {
    for (const auto& row : *rows) {
      if (!row->bgRes.empty()) task.addSprite(row->bgRes);
      if (!row->mapRes.empty()) task.addPrefab(row->mapRes);
    }
  }
  // 6.
  for (int n = 1; n <= kMaxMapObjects; ++n) {
    // Field names are built as mapObj1, mapObj2 and so on. They must be numbered without a gap: if
    // mapObj4 did not exist, the scan would end there and mapObj5 would not be read.
    const std::string field = "mapObj" + std::to_string(n);
    if (!Tools::containField<db_d::map_db>(field)) break;
    preloadMapItem(Tools::getFieldValue<db_d::map_db, db_d::Strings>(*mapDb, field), task);
  }
  // 7.
  if (auto row = db::get_role_db(heroId)) preloadRole(*row, task);
  // 8.
  preloadAllMonster(task);
  preloadQuestMonster(task);
  preloadAllSkill(task);
  // 9.
  if (!weaponId.empty()) preloadWeapon(weaponId, task);
}

void GameManager::preloadMapItem(const std::vector<std::string>& data, TaskManager& task) {
  // Just a list of exactly three entries describes an object, with the role id first. A map that
  // leaves the field empty adds nothing here.
  if (data.size() != 3) return;
  if (auto row = db::get_role_db(data[0])) preloadRole(*row, task);
}

// Buildings, monsters, map objects, the hero and the quest boss all come through here. From a role
// the walk goes on to its skills, from a skill to the weapons it adds, and from a weapon to its
// bullets and its own skill.
void GameManager::preloadRole(const db_d::role_db& row, TaskManager& task) {
  if (!row.prefab.empty()) {
    task.addPrefab(row.prefab);
    // A death effect is queued just for a role with a view of its own; the skills below are
    // followed either way.
    if (!row.deadEffect.empty()) task.addPrefab(row.deadEffect);
  }
  if (!row.skillId.empty()) preloadSkill(row.skillId, task);
  if (!row.dropSkillId.empty()) preloadSkill(row.dropSkillId, task);
}

void GameManager::preloadAllBuilding(TaskManager& task) {
  for (const auto& [id, row] : db::get_role_db_map()) {
    // Rows of other role types and buildings this map does not allow are dropped here, so their
    // upgrade tables are not walked either.
    if (!buildingOfMap(*row, *mapDb)) continue;
    preloadRole(*row, task);
    // A building can gain skills after it is placed. The building upgrades, tower upgrades and
    // tower evolutions, all looked up by the role id, are followed now so that the weapons those
    // skills add are queued as well.
    if (auto ups = db::get_building_up_db_map().get(id))
      for (const auto& up : *ups)
        if (!up->skillId.empty()) preloadSkill(up->skillId, task);
    if (auto ups = db::get_tower_up_db_map().get(id))
      for (const auto& up : *ups)
        if (!up->skillId.empty()) preloadSkill(up->skillId, task);
    if (auto evo = db::get_tower_evo_db_map().get(id))
      for (const auto& skillId : evo->evolutions) preloadSkill(skillId, task);
  }
}

void GameManager::preloadAllMonster(TaskManager& task) {
  if (auto levels = db::get_level_db_map().get(mapId_))
    for (const auto& level : *levels) preloadWaveMon(level->waveId, task);
  if (auto days = db::get_day_night_db_map().get(mapId_))
    for (const auto& day : *days) preloadWaveMon(day->waveId, task);
}

void GameManager::preloadWaveMon(const std::string& waveId, TaskManager& task) {
  // A monster may carry a wave of its own, so waves can lead back to themselves: wave A spawns
  // monster M, M carries wave A, and the second call finds A open and returns. Without the chain
  // this would recurse without end.
  onChain(preloadWaveChain_, waveId, [&] {
    auto rows = db::get_monster_wave_db_map().get(waveId);
    if (!rows) return;
    for (const auto& row : *rows) {
      for (const auto& monsterId : row->monsterIdList) preloadMonster(monsterId, task);
      for (const auto& groupId : row->groupIdList) {
        auto group = db::get_monster_group_db_map().get(groupId);
        if (!group) {
          platform::log::error(kNoGroup + groupId);
          // One unknown group costs just its own monsters; the other groups and rows of the wave
          // are still queued.
          continue;
        }
        for (const auto& member : *group) preloadMonster(member->monsterId, task);
      }
    }
  });
}

void GameManager::preloadMonster(const std::string& monsterId, TaskManager& task) {
  auto row = db::get_role_db(monsterId);
  // An id without a role row is passed over silently, unlike a missing group, which is logged.
  if (!row) return;
  preloadRole(*row, task);
  // The monster's own wave: [day, wave id].
  if (row->monsterWave.size() == 2) preloadWaveMon(row->monsterWave[1], task);
}

// Besides queuing assets this decides whether the battle has a quest boss: questMonster is set
// here and nowhere else in the preload. Each early return leaves it as it was.
void GameManager::preloadQuestMonster(TaskManager& task) {
  auto* daily = mgrDailyQuest::Inst.get();
  auto* quests = mQuest::Inst.get();
  if (!daily || !quests) return;
  const auto questId = daily->getCurWeekQuestId();
  if (!questId || questId->empty() || !quests->isUpdatable(*questId)) return;
  auto quest = db::get_quest_db(*questId);
  // boss_info must be map id, role id and time, in that order. A quest for another map is ignored.
  if (!quest || quest->boss_info.size() != 3 || quest->boss_info[0] != mapId_) return;
  // A time that cannot be parsed becomes 30. The record is stored before the role row is looked
  // up, so it does not depend on that row being found.
  questMonster = QuestMonster{Tools::safeParseFloat(quest->boss_info[2], kQuestBossDefaultTime), quest->boss_info[1], false};
  if (auto row = db::get_role_db(quest->boss_info[1])) preloadRole(*row, task);
}

void GameManager::preloadAllSkill(TaskManager& task) {
  // Skills of the type 非随机 are left out of this sweep. They are still queued when a role, weapon
  // or building names them, since preloadSkill has no such filter.
  for (const auto& skill : BattleSeams::skillListInGame())
    if (skill && skill->type != SkillStruct::SkillType::非随机) preloadSkillDef(*skill, task);
}

void GameManager::preloadSkill(const std::string& skillId, TaskManager& task) {
  if (auto skill = BattleSeams::getSkill(skillId)) preloadSkillDef(*skill, task);
}

void GameManager::preloadSkillDef(const SkillStruct::sSkill& skill, TaskManager& task) {
  onChain(preloadSkillChain_, skill.id.value_or(""), [&] {
    for (const auto& op : skill.operateList) {
      // Just operations that add a weapon lead to more assets, and their string parameter is the
      // weapon id. The tower and hero properties are separate enums, so each is compared with its
      // own constant.
      if (static_cast<int>(op.towerProp) == kTowerAddWeapon) preloadWeapon(op.param.strValue, task);
      if (static_cast<int>(op.roleProp) == kRoleAddWeapon) preloadWeapon(op.param.strValue, task);
    }
  });
}

// No chain is kept for weapons. A loop through them has to pass through a skill, as in weapon,
// skill, same weapon, same skill, and preloadSkillDef cuts it at the repeated skill.
void GameManager::preloadWeapon(const std::string& wpId, TaskManager& task) {
  auto row = db::get_weapon_db_map().get(wpId);
  if (!row) return;
  if (!row->prefab.empty()) task.addPrefab(row->prefab);
  preloadBullet(row->bulletId, task);
  if (!row->skillId.empty()) preloadSkill(row->skillId, task);
}

void GameManager::preloadBullet(const std::string& bulletId, TaskManager& task) {
  // An empty id is the normal end of a bullet's links, so it returns before the table is asked.
  if (bulletId.empty()) return;
  auto row = db::get_bullet_db_map().get(bulletId);
  if (!row) return;
  // A bullet can name a next, an explosion and a split bullet, and those may name it again. If B1
  // leads to B2 and B2 back to B1, the walk stops at the second B1.
  onChain(preloadBulletChain_, bulletId, [&] {
    if (!row->prefab.empty()) task.addPrefab(row->prefab);
    preloadBullet(row->nextBulletId, task);
    preloadBullet(row->boomBulletId, task);
    // The split bullet continues the chain.
    preloadBullet(row->fenLieBulletId, task);
  });
}
