// Map, wave and experience tables: the battle's map, its waves and spawn groups, day/night phases,
// scattered pick-ups and the level-up experience.
// Members are the JSON members of the configuration document, in document order; a member
// missing from a row keeps 0, false or empty.
#pragma once

#include <string>

#include "framework/data/DbBase.h"
#include "platform/codec/Fields.h"

namespace db_d {

// Keyed by map id; one row per playable map.
struct map_db : DbBase {
  std::string id;
  std::string icon;
  int order = 0;
  std::string name;
  std::string desc;
  std::string music;
  int playCount = 0;
  std::string unlock;
  int uiMode = 0;
  int mode = 0;
  std::string wallId;
  Ints towerCount;
  bool bTuShuGuan = false;
  std::string bgName;
  std::string mapRes;
  std::string fireId;
  Ints statistics;
  int gameStatis = 0;
  std::string unlockQuestId;
  float boxCoinRate = 0;
  Floats coinAdd;
  Floats moveSpeedAdd;
  Floats monHpAdd;
  float fireRate = 0;
  int initExp = 0;
  std::string expKey;
  std::string priceKey;
  std::string heroCostExpKey;
  int supMin = 0;
  int clearMonMin = 0;
  float buildResMax = 0;
  float buildRes = 0;
  int maxMonsCount = 0;
  std::string finishAnim;
  Strings showItems;
  Strings rewardItem;
  Strings starReward1;
  Strings starReward2;
  Strings starReward3;
  Strings mapObj1;
  Strings mapObj2;
  Strings mapObj3;
  Strings mapObj4;
  Strings mapObj5;
  Strings mapObj6;
  Strings mapObj7;
};
GAME_FIELDS(map_db, id, icon, order, name, desc, music, playCount, unlock, uiMode, mode, wallId,
            towerCount, bTuShuGuan, bgName, mapRes, fireId, statistics, gameStatis, unlockQuestId,
            boxCoinRate, coinAdd, moveSpeedAdd, monHpAdd, fireRate, initExp, expKey, priceKey,
            heroCostExpKey, supMin, clearMonMin, buildResMax, buildRes, maxMonsCount, finishAnim,
            showItems, rewardItem, starReward1, starReward2, starReward3, mapObj1, mapObj2,
            mapObj3, mapObj4, mapObj5, mapObj6, mapObj7)

// Rows per level id (the map id), one row per wave in wave order.
struct level_db : DbBase {
  std::string id;
  int idx = 0;
  int finishCount = 0;
  std::string waveId;
  int deltaTime = 0;
  int exp = 0;
};
GAME_FIELDS(level_db, id, idx, finishCount, waveId, deltaTime, exp)

// Rows per tower-defence level id; merged into level_db at start-up.
struct level_tower_db : DbBase {
  std::string id;
  int idx = 0;
  int finishCount = 0;
  std::string waveId;
  int deltaTime = 0;
  int exp = 0;
  std::string bgRes;
  std::string mapRes;
  float cameraSize = 0;
};
GAME_FIELDS(level_tower_db, id, idx, finishCount, waveId, deltaTime, exp, bgRes, mapRes,
            cameraSize)

// Rows per wave id, one row per spawn entry.
struct monster_wave_db : DbBase {
  std::string id;
  int idx = 0;
  float startTime = 0;
  Strings monsterIdList;
  int count = 0;
  float deltaTime = 0;
  Strings groupIdList;
  int type = 0;
  std::string pointName;
};
GAME_FIELDS(monster_wave_db, id, idx, startTime, monsterIdList, count, deltaTime, groupIdList,
            type, pointName)

// Rows per wave id; merged into monster_wave_db at start-up.
struct monster_wave2_db : DbBase {
  std::string id;
  int idx = 0;
  float startTime = 0;
  Strings monsterIdList;
  int count = 0;
  float deltaTime = 0;
  Strings groupIdList;
  int type = 0;
  std::string pointName;
};
GAME_FIELDS(monster_wave2_db, id, idx, startTime, monsterIdList, count, deltaTime, groupIdList,
            type, pointName)

// Rows per group id, one row per monster of a fixed formation.
struct monster_group_db : DbBase {
  std::string id;
  int idx = 0;
  std::string monsterId;
  int monsterType = 0;
  Floats startPos;
  Floats destPos;
  bool bArrow = false;
  std::string pointName;
};
GAME_FIELDS(monster_group_db, id, idx, monsterId, monsterType, startPos, destPos, bArrow,
            pointName)

// Rows per level id, one row per day.
struct day_night_db : DbBase {
  std::string id;
  int idx = 0;
  std::string waveId;
  int dayTime = 0;
  int nightTime = 0;
  int sapphire = 0;
};
GAME_FIELDS(day_night_db, id, idx, waveId, dayTime, nightTime, sapphire)

// Rows per map id; pick-ups kept in up to three distance rings.
struct map_drop_item_db : DbBase {
  std::string id;
  int idx = 0;
  std::string itemId;
  int eachCount = 0;
  Floats range1;
  Floats range2;
  Floats range3;
  int count1 = 0;
  int count2 = 0;
  int count3 = 0;
};
GAME_FIELDS(map_drop_item_db, id, idx, itemId, eachCount, range1, range2, range3, count1, count2,
            count3)

// Keyed by level number as text ("1", "2", ...); one experience column per curve, one skill column per role.
struct exp_db : DbBase {
  std::string level;
  float value0 = 0;
  float value1 = 0;
  float value2 = 0;
  float value3 = 0;
  float value4 = 0;
  Strings skillList1;
  Strings skillList2;
  Strings skillList3;
  Strings skillList4;
  Strings skillList5;
  Strings skillList6;
  Strings skillList7;
  Strings skillList8;
  Strings skillList9;
  Strings skillList10;
  Strings skillList11;
  Strings skillList12;
  Strings skillList13;
  Strings skillList14;
  Strings skillList15;
  Strings skillList16;
  Strings skillList17;
  Strings skillList18;
  Strings skillList19;
  Strings skillList20;
  Strings skillList21;
  Strings skillList22;
  Strings skillList23;
  Strings skillList24;
  Strings skillList25;
  Strings skillList26;
  Strings skillList27;
  Strings skillList28;
};
GAME_FIELDS(exp_db, level, value0, value1, value2, value3, value4, skillList1, skillList2,
            skillList3, skillList4, skillList5, skillList6, skillList7, skillList8, skillList9,
            skillList10, skillList11, skillList12, skillList13, skillList14, skillList15,
            skillList16, skillList17, skillList18, skillList19, skillList20, skillList21,
            skillList22, skillList23, skillList24, skillList25, skillList26, skillList27,
            skillList28)

// Keyed by id; unused by the game.
struct drop_db : DbBase {
  std::string id;
  int type = 0;
  std::string prefab;
};
GAME_FIELDS(drop_db, id, type, prefab)

}  // namespace db_d
