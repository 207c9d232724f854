/*
 * Holds the map progress in static records: init loads them once, methods change them in memory,
 * and save writes the changed record out as JSON. init also copies two tables into the general
 * ones. Methods about a running battle take its map, wave, time and hero from ProgressionSeams, so
 * they must be called while those values still describe that battle. The tower lists and shown
 * notices last until resetGameState, which has to run between battles.
 */
#include "progression/maps/mgrMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "framework/audio/mgrLanguage.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "progression/quest/mQuest.h"
#include "progression/seams/ProgressionSeams.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrMap", [] { mgrMap::resetForTests(); });

constexpr const char* kSuperLockedTip = "完成{0}后解锁";

// Sorts ids by a row's order; equal orders keep their table order.
template <class Lookup>
void sortByOrder(std::vector<std::string>& ids, Lookup orderOf) {
  // The callers' lookups use the row without a null check, so the ids passed in must come from the
  // table they are sorted by.
  std::stable_sort(ids.begin(), ids.end(), [&](const auto& a, const auto& b) { return orderOf(a) < orderOf(b); });
}

// Reads the key's text into a fresh `value` entry by entry; an absent, empty or unreadable text
// leaves it alone.
template <class T>
void loadInto(const char* key, T& value) {
  T stored{};
  if (FileRecord::readEntries(key, stored, "mgrMap")) value = std::move(stored);
}

// Appends, per id of `source`, a new row list to `target` holding each row converted field by
// field. Checks every id first so that a clash merges nothing.
template <class Target, class SourceMap, class TargetMap>
void mergeInto(const SourceMap& source, TargetMap& target, const char* sourceName, const char* targetName) {
  for (const auto& [id, rows] : source) {
    if (target.contains(id)) {
      std::string msg = fmt::format("mgrMap.init: {} id [{}] already exists in {}", sourceName, id, targetName);
      platform::log::error(msg);
      throw std::runtime_error(msg);
    }
  }
  for (const auto& [id, rows] : source) {
    // Rows are converted into new objects, so the target table shares none with the source.
    auto list = std::make_shared<db_d::ArrBase<Target>>();
    for (const auto& row : *rows) list->add(std::make_shared<Target>(Tools::convertType<Target>(*row)));
    target.set(id, list);
  }
}
}  // namespace

void mgrMap::init() {
  // Records load before the merge, which may throw; they are in place even when the tables clash.
  loadRecords();
  mergeTables();
}

void mgrMap::loadRecords() {
  loadInto(kFinishAnimKey, finish_anim_state);
  // The run is optional: it is read into a plain value first, and pata_data stays empty when there
  // is nothing to continue.
  if (PaTaData run; FileRecord::readEntries(kPaTaKey, run, "mgrMap")) pata_data = std::move(run);
  loadInto(kBestKey, bestData);
  loadInto(kBiXuSiKey, bixusi_data);
  loadInto(kPlayCountKey, play_count_data);
}

void mgrMap::mergeTables() {
  // Running this twice fails, since the second pass meets the ids merged by the first. The clash
  // check covers one table at a time: a clash in the wave tables leaves the level rows already
  // merged.
  mergeInto<db_d::level_db>(db::get_level_tower_db_map(), db::get_level_db_map(), "level_tower_db", "level_db");
  mergeInto<db_d::monster_wave_db>(db::get_monster_wave2_db_map(), db::get_monster_wave_db_map(), "monster_wave2_db",
                                   "monster_wave_db");
}

template <class T>
void mgrMap::save(const char* key, const T& record) {
  FileRecord::setData(key, platform::codec::dumpJson(platform::Json(record)));
}

// ---- play counts and lists ----------------------------------------------------------------------

void mgrMap::initPlayCount() {
  const int64_t now = Tools::nowSecond();
  // Must be worked out before lastTime is overwritten below, or each refresh would look like the
  // same day.
  const bool sameDay = Tools::isOneDay(now, play_count_data.lastTime);
  for (const auto& [id, row] : db::get_map_db_map()) {
    if (row->playCount <= 0) continue;
    auto entry = play_count_data.playCount.find(id);
    // Unused plays do not add up: with a playCount of 3 and 1 left, a refresh on the same day
    // keeps 1 and one on another day sets 3.
    if (entry == play_count_data.playCount.end())
      play_count_data.playCount[id] = row->playCount;
    else if (!sameDay)
      entry->second = row->playCount;
  }
  play_count_data.lastTime = now;
  save(kPlayCountKey, play_count_data);
}

int mgrMap::getMapPlayCount(const std::string& mapId) {
  auto entry = play_count_data.playCount.find(mapId);
  // 0 stands both for a map whose plays are used up and for one that is not tracked; callers
  // cannot tell them apart from this value.
  return entry == play_count_data.playCount.end() ? 0 : entry->second;
}

void mgrMap::consumeMapPlayCount(const std::string& mapId) {
  auto entry = play_count_data.playCount.find(mapId);
  if (entry == play_count_data.playCount.end()) return;
  // A battle may start whatever the count; the count itself stops at 0.
  entry->second = std::max(0, entry->second - 1);
  save(kPlayCountKey, play_count_data);
}

std::vector<std::string> mgrMap::getMapList(int mode) {
  std::vector<std::string> ids;
  for (const auto& [id, row] : db::get_map_db_map())
    if (row->mode == mode && !ObjExtentions::Contains(db::vex_db::hide_map, id)) ids.push_back(id);
  sortByOrder(ids, [](const std::string& id) { return db::get_map_db_map().get(id)->order; });
  return ids;
}

bool mgrMap::checkSuperModeState(const std::string& mapId) {
  auto map = db::get_map_db(mapId);
  // An unknown map counts as open, like one without a gate quest.
  if (!map || map->unlockQuestId.empty()) return true;
  const std::string& questId = map->unlockQuestId;
  // A claimed quest stays completed: FINISHED opens the gate as COMMITABLE does.
  const QuestRecordItem* record = mQuest::Inst ? mQuest::Inst->query(questId) : nullptr;
  // Without mQuest or without a record for the quest the gate stays shut and the tip is shown.
  if (record && (record->state == QUEST_STATE::COMMITABLE || record->state == QUEST_STATE::FINISHED)) return true;
  auto quest = db::get_quest_db(questId);
  // A quest without a row is named by its id, so the tip still has something to show.
  mgrAlert::alertText(platform::codec::formatText(kSuperLockedTip, mgrLanguage::get(quest ? quest->name : questId)));
  return false;
}

void mgrMap::playFninshAnim(const std::string& mapId) {
  if (finish_anim_state.count(mapId)) return;
  // Only the presence of the key is read back; the 1 itself carries no meaning here.
  finish_anim_state[mapId] = 1;
  save(kFinishAnimKey, finish_anim_state);
}

bool mgrMap::isFinishAnimPlayed(const std::string& mapId) { return finish_anim_state.count(mapId) > 0; }

std::vector<MapItemUnlockData> mgrMap::getMapItemUnlockRewardData(const std::string& mapId) {
  std::vector<MapItemUnlockData> out;
  if (mapId.empty()) return out;
  auto map = db::get_map_db(mapId);
  if (!map || map->unlock.empty()) return out;
  auto quest = db::get_quest_db(map->unlock);
  if (!quest) return out;
  // The role goes first because the order of this list is the order of the rewards; empty ids are
  // left out.
  if (!quest->roleId.empty()) out.push_back({quest->roleId, MapItemUnlockItemType::role});
  for (const auto& skillId : quest->skillIds)
    if (!skillId.empty()) out.push_back({skillId, MapItemUnlockItemType::skill});
  return out;
}

// ---- battle caches ---------------------------------------------------------------------------------

std::vector<std::string> mgrMap::getAllBuildTower(const std::string& mapId, int gid) {
  if (auto cached = bdIdCache.find(gid); cached != bdIdCache.end()) return cached->second;
  // This reference is the cache entry itself: it is filled and sorted in place, and the caller
  // gets a copy. The entry exists even if no tower matches, so an empty result is cached as well.
  std::vector<std::string>& ids = bdIdCache[gid];
  // Stays 0 for an empty or unknown map id, which switches the mode filter below off.
  int mode = 0;
  if (!mapId.empty())
    if (auto map = db::get_map_db(mapId)) mode = map->mode;
  for (const auto& [id, row] : db::get_role_db_map()) {
    if (row->type != 2 || row->gid != gid) continue;
    // 0 on either side matches everything: on a map of mode 3 a tower with includeMapMode 1 is
    // dropped and one with 0 stays, while a map of mode 0 takes both.
    if (row->includeMapMode != mode && row->includeMapMode != 0 && mode != 0) continue;
    // An empty includeMap means the tower is allowed on every map that passed the mode check.
    if (row->includeMap.empty() || ObjExtentions::Contains(row->includeMap, mapId)) ids.push_back(id);
  }
  sortByOrder(ids, [](const std::string& id) { return db::get_role_db_map().get(id)->order; });
  return ids;
}

void mgrMap::tryAlertTowerUnlockTip(const std::string& skillId) {
  if (skillId.empty()) return;
  // If group 1 has no list yet, this call builds and caches it for the current battle map.
  for (const auto& towerId : getAllBuildTower(ProgressionSeams::mapId(), 1)) {
    auto tower = db::get_role_db_map().get(towerId);
    if (!tower || tower->preSkillId != skillId) continue;
    // Only the first matching tower counts, shown once per skill and battle.
    if (tower_jie_suo_state_cache.insert(skillId).second) ProgressionSeams::openUnlockNotice(skillId);
    return;
  }
}

std::vector<std::string> mgrMap::getMiJiIds() {
  const std::string mapId = ProgressionSeams::mapId();
  std::vector<std::string> ids;
  for (const auto& [id, row] : db::get_super_group_db_map())
    if (row->includeMap.empty() || ObjExtentions::Contains(row->includeMap, mapId)) ids.push_back(id);
  return ids;
}

void mgrMap::resetGameState() {
  // Lists are keyed by group alone, so without this the next battle would get the towers of the
  // previous map; the line below lets unlock notices appear again.
  bdIdCache.clear();
  tower_jie_suo_state_cache.clear();
}

// ---- climbing tower ----------------------------------------------------------------------------------

void mgrMap::startPaTaGame(const std::string& heroId, const std::string& weaponId) {
  BattleStartInfo info;
  info.heroId = heroId;
  info.weaponId = weaponId;
  info.mapId = kPaTaMapId;
  ProgressionSeams::startBattle(info);
}

// The time is widened to double before rounding: 0.125 becomes 12.5, then 12, and is kept as 0.12,
// while 0.375 is kept as 0.38.
void mgrMap::savePaTaData() {
  PaTaData run;
  run.heroId = ProgressionSeams::heroId();
  run.weaponId = ProgressionSeams::weaponId();
  run.skills = ProgressionSeams::heroSkillIds();
  run.reviveCount = ProgressionSeams::heroReviveCount();
  run.curWave = ProgressionSeams::waveIndex();
  // Two decimals, ties to even.
  run.gameTime = static_cast<float>(std::nearbyint(double{ProgressionSeams::gameTime()} * 100.0) / 100.0);
  // Memory and save receive the same snapshot, so the run can be continued without loading again.
  pata_data = run;
  save(kPaTaKey, run);
}

void mgrMap::trySaveBestData() {
  const int wave = ProgressionSeams::waveIndex();
  const float time = ProgressionSeams::gameTime();
  // A higher wave replaces the time too, even by a longer one: wave 5 in 90 seconds gives way to
  // wave 6 in 300.
  if (bestData.wave < wave)
    bestData.wave = wave;
  else if (bestData.wave != wave || !(time < static_cast<float>(bestData.gameTime)))
    return;
  // The stored time is cut to whole seconds while the comparison uses the exact one: against 90 a
  // run of 89.9 wins and stores 89, after which 89.5 at the same wave no longer counts.
  bestData.gameTime = static_cast<int>(std::floor(time));
  save(kBestKey, bestData);
}

// ---- dead mode -----------------------------------------------------------------------------------------

namespace {
// A stored entry as three flags: extra ones dropped, missing ones 0.
mgrMap::Stars toStars(const std::vector<int>& entry) {
  mgrMap::Stars stars{0, 0, 0};
  for (size_t i = 0; i < stars.size() && i < entry.size(); ++i) stars[i] = entry[i];
  return stars;
}
}  // namespace

mgrMap::Stars mgrMap::getBiXuSiStar(int index) {
  // The index is checked as a signed number first; a negative one would turn into a huge position
  // in the cast below.
  if (index < 0 || index >= static_cast<int>(bixusi_data.stars.size())) return {0, 0, 0};
  return toStars(bixusi_data.stars[static_cast<size_t>(index)]);
}

int mgrMap::getBiXuSiStarCount(int index) {
  Stars stars = getBiXuSiStar(index);
  return static_cast<int>(std::count(stars.begin(), stars.end(), 1));
}

mgrMap::Stars mgrMap::finishBiXuSi() {
  auto map = db::get_map_db(ProgressionSeams::mapId());
  // The map's order is the position in the star list; an unknown map gives -1 and is turned away
  // below.
  const int index = map ? map->order : -1;
  const int count = static_cast<int>(bixusi_data.stars.size());
  if (index < 0 || count < index) return {0, 0, 0};
  // Levels are stored without gaps: with entries for 0 and 1, level 2 is appended and level 3
  // refused. Appending has to come before the reference below is taken, because growth can move
  // the entries.
  if (count == index) bixusi_data.stars.emplace_back();

  std::vector<int>& entry = bixusi_data.stars[static_cast<size_t>(index)];
  Stars stored = toStars(entry);
  // The first flag is for the win itself, the second for a base at full health, the third for a
  // wave index of 9 or more.
  const bool earned[3] = {true, ProgressionSeams::deadBaseFullHp(), ProgressionSeams::waveIndex() > 8};
  Stars fresh{0, 0, 0};
  for (size_t i = 0; i < 3; ++i) {
    if (!earned[i]) continue;
    // Flags once earned are kept and not reported again: with {1, 0, 0} stored, a win with a full
    // base at wave index 5 returns {0, 1, 0} and stores {1, 1, 0}.
    fresh[i] = stored[i] == 1 ? 0 : 1;
    stored[i] = 1;
  }
  // Writing all three back also brings an entry of another length to exactly three flags.
  entry.assign(stored.begin(), stored.end());
  // Replaying an earlier level does not lower the highest one reached.
  bixusi_data.index = std::max(bixusi_data.index, index);
  save(kBiXuSiKey, bixusi_data);
  return fresh;
}

void mgrMap::debugSetBiXuSiTime(int index) {
  while (static_cast<int>(bixusi_data.stars.size()) < index) bixusi_data.stars.push_back({0, 0, 0});
  // For index 3 the list is filled up to three entries, levels 0 to 2 without stars, so
  // finishBiXuSi can then append level 3. A longer list or a higher index stays as it is.
  bixusi_data.index = std::max(bixusi_data.index, index);
  save(kBiXuSiKey, bixusi_data);
}

// Clears memory only; the saved texts and the merged tables keep their contents.
void mgrMap::resetForTests() {
  finish_anim_state.clear();
  pata_data.reset();
  bestData = PaTaBestData{};
  bixusi_data = BiXuSiData{};
  play_count_data = MapDailyPlayCount{};
  selectTowerIds.clear();
  tower_jie_suo_state_cache.clear();
  bdIdCache.clear();
}
