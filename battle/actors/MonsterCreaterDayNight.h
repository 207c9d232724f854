// The day/night spawner of a level with a day_night_db table: each day is a quiet day phase and a
// night in which that day's spawn rows play, timed from nightfall; each new day grants the
// sapphire of the day survived; after the last day the level is won.
#pragma once

#include <string>
#include <vector>

#include "battle/actors/MonsterCreater.h"

class MonsterCreaterDayNight : public MonsterCreaterBase {
 public:
  // Starts day 1 at once.
  explicit MonsterCreaterDayNight(const std::string& levelId);

  std::string levelId;
  // The current day's index; -1 before the first.
  int curWaveIdx = -1;
  std::vector<db_d::day_night_db> waveInfoList;
  bool isDay = true;
  // Length of the current phase and time left in it.
  float totalTime = 0;
  float leftTime = 0;
  float nightTime = 0;

  void update(float dt);
  void nextWave();
  void resetList();
};
