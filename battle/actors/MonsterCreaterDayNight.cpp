/*
 * Alternates a quiet day with a spawning night for each row of the level's table. update counts
 * leftTime down; when the day runs out it loads the night's length, and when the night runs out
 * nextWave sets up the following day. curWaveTime advances only at night, while the orders are
 * already queued at daybreak.
 */
#include "battle/actors/MonsterCreaterDayNight.h"

#include <fmt/format.h>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "framework/data/db.h"
#include "platform/core/Log.h"
#include "progression/quest/mGoal.h"

MonsterCreaterDayNight::MonsterCreaterDayNight(const std::string& levelId_)
    : MonsterCreaterBase(MonsterCreateFrom::Night), levelId(levelId_) {
  if (const auto* rows = db::get_day_night_db_map().get(levelId).get())
    for (const auto& row : *rows)
      if (row) waveInfoList.push_back(*row);
  nextWave();
}

void MonsterCreaterDayNight::nextWave() {
  // 1.
  curWaveIdx += 1;
  // Sent before the end check, so surviving the last day counts too: a table of 3 days commits 4
  // at the end.
  mGoal::commit(ACTION_ID::DAY_MAP, curWaveIdx + 1, levelId, GOAL_COMMIT_MODE::BIGGER);
  // 2.
  if (curWaveIdx >= static_cast<int>(waveInfoList.size())) {
    if (GameManager::Inst) GameManager::Inst->onDayNightOver();
    return;
  }
  // 3. The day just survived pays its sapphire.
  if (curWaveIdx > 0 && GameManager::Inst) GameManager::Inst->setTuposhi(waveInfoList[static_cast<size_t>(curWaveIdx - 1)].sapphire);
  // 4.
  const db_d::day_night_db& row = waveInfoList[static_cast<size_t>(curWaveIdx)];
  waveList = copyWaveRows(row.waveId);
  if (waveList.empty()) platform::log::error(fmt::format("MonsterCreaterDayNight: wave [{}] has no spawn rows", row.waveId));
  // resetList compares startTime with this clock, so a value left from the last night would drop
  // early rows.
  curWaveTime = 0;
  isDay = true;
  totalTime = leftTime = static_cast<float>(row.dayTime);
  nightTime = static_cast<float>(row.nightTime);
  if (GameManager::Inst) GameManager::Inst->onDayTime(true);
  resetList();
}

void MonsterCreaterDayNight::update(float dt) {
  if (isStop) return;
  leftTime -= dt;
  if (isDay) {
    if (leftTime <= 0) {
      isDay = false;
      // Any overshoot of the day is discarded, so the night begins at its full length.
      totalTime = leftTime = nightTime;
      if (GameManager::Inst) GameManager::Inst->onDayTime(false);
    }
    return;
  }
  curWaveTime += dt;
  createList.DoForeach();
  if (leftTime <= 0) {
    isDay = true;
    nextWave();
  }
}

void MonsterCreaterDayNight::resetList() {
  clear();
  for (auto& row : waveList)
    if (row.startTime >= curWaveTime) addRowOrders(row, {});
}
