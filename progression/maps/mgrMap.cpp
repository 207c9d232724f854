#include "progression/maps/mgrMap.h"

#include <stdexcept>

#include <fmt/format.h>

#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
const int kResetHook = platform::registerResetHook("mgrMap", [] { mgrMap::resetForTests(); });

// Parses the key's text into `value`; an absent, empty or unreadable text leaves it alone.
template <class T>
void loadInto(const char* key, T& value) {
  std::string text = FileRecord::getData(key).value_or("");
  if (text.empty()) return;
  auto tree = platform::codec::tryParseJson(text);
  if (!tree || tree->is_null()) return;
  try {
    value = tree->template get<T>();
  } catch (const std::exception&) {
  }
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
    auto list = std::make_shared<db_d::ArrBase<Target>>();
    for (const auto& row : *rows) list->add(std::make_shared<Target>(Tools::convertType<Target>(*row)));
    target.set(id, list);
  }
}
}  // namespace

void mgrMap::init() {
  loadRecords();
  mergeTables();
}

void mgrMap::loadRecords() {
  loadInto(kFinishAnimKey, finish_anim_state);
  std::string runText = FileRecord::getData(kPaTaKey).value_or("");
  if (auto tree = platform::codec::tryParseJson(runText); tree && tree->is_object()) {
    try {
      pata_data = tree->get<PaTaData>();
    } catch (const std::exception&) {
    }
  }
  loadInto(kBestKey, bestData);
  loadInto(kBiXuSiKey, bixusi_data);
  loadInto(kPlayCountKey, play_count_data);
}

void mgrMap::mergeTables() {
  mergeInto<db_d::level_db>(db::get_level_tower_db_map(), db::get_level_db_map(), "level_tower_db", "level_db");
  mergeInto<db_d::monster_wave_db>(db::get_monster_wave2_db_map(), db::get_monster_wave_db_map(), "monster_wave2_db",
                                   "monster_wave_db");
}

void mgrMap::resetForTests() {
  finish_anim_state.clear();
  pata_data.reset();
  bestData = PaTaBestData{};
  bixusi_data = BiXuSiData{};
  play_count_data = MapDailyPlayCount{};
  selectTowerIds.clear();
}
