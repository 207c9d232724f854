// Fixture for the managers that start-up adds: a fake SDK bridge keeping the save files, the
// save record read through it, a small configuration document and the skill document in the
// resource cache as the splash task leaves it. Days are fixed on a UTC clock.
#pragma once

#include <memory>
#include <string>

#include "app/compose/Compose.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/codec/Json.h"
#include "platform/core/LocalTime.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace testing_support {

// Items "1", "2", "3" (energy: refills, cap 5 every 600 s, filled daily) and "15" (cap follows
// item "2"); goals for two main quests, an achievement and a daily quest; quest "q_role" locks
// hero "120" and map "5" and skill "s_locked"; heroes "100" (free) and "120" (bought, locked);
// levels 1-3 of experience; tower-defence level "t1" and wave "w2"; one guide chain ending in
// "g2"; goods "1" and "2"; online reward row "1" (cap 60); refills (reason 5) report statistics.
inline const char* kManagerCfg = R"({
  "item_db": {
    "1": {"id": "1", "type": 1, "initCount": 10},
    "2": {"id": "2", "type": 1, "initCount": 100},
    "3": {"id": "3", "type": 2, "initCount": 2},
    "15": {"id": "15", "type": 1}
  },
  "item_add_sub_statis_db": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4},
                             {"index": 5, "bAddItem": true}],
  "auto_increase_db": {
    "3": {"itemId": "3", "maxAmount": 5, "increaseCount": 1, "increaseDelta": 600, "dayUpdate": true},
    "15": {"itemId": "15", "maxCheckItemId": "2", "increaseCount": 1, "increaseDelta": 60}
  },
  "goal_db": {
    "g_kill": {"id": "g_kill", "actionId": "KILL_COUNT", "type": "min", "value": 10},
    "g_time": {"id": "g_time", "actionId": "GAME_TIME", "targetId": "100", "type": "min", "value": 60},
    "g_lv": {"id": "g_lv", "actionId": "LEVEL_MAP", "targetId": "1", "type": "min", "value": 5, "bReset": true},
    "g_daily": {"id": "g_daily", "actionId": "KILL_COUNT", "type": "min", "value": 3, "bReset": true}
  },
  "quest_db": {
    "q_main": {"id": "q_main", "type": 0, "order": 2, "goals": ["g_kill", "g_time"]},
    "q_role": {"id": "q_role", "type": 0, "order": 1, "goals": ["g_lv"], "roleId": "120", "mapId": "5",
               "skillIds": ["s_locked", ""]},
    "q_ach": {"id": "q_ach", "type": 2, "order": 1, "goals": []},
    "q_daily": {"id": "q_daily", "type": 1, "order": 1, "goals": ["g_daily"]}
  },
  "exp_db": {
    "1": {"level": "1", "value0": 5, "value1": 50},
    "2": {"level": "2", "value0": 10, "value1": 60},
    "3": {"level": "3", "value0": 20, "value1": 70}
  },
  "skill_db": {"s1": {"id": "s1", "price0": 100, "price1": 200, "price2": 300}},
  "role_db": {
    "100": {"id": "100", "type": -1, "skillId": "s1", "price": 0},
    "120": {"id": "120", "type": -1, "skillId": "s2", "price": 500, "locked": true},
    "130": {"id": "130", "type": -1, "skillId": "s3", "price": 0, "locked": true}
  },
  "guide_db": {
    "g1": {"id": "g1", "nextId": "g2"},
    "g2": {"id": "g2", "bLastGuide": true}
  },
  "pay_db": {"1": {"id": "1", "maxBuyCount": -1}, "2": {"id": "2", "maxBuyCount": 1}},
  "online_rewards_db": {"1": {"id": "1", "reward_id": "2", "max": 60, "once_increment": 1}},
  "level_db": {"1": [{"id": "1", "idx": 0, "waveId": "101"}]},
  "level_tower_db": {"t1": [{"id": "t1", "idx": 0, "waveId": "w2", "finishCount": 7, "bgRes": "bg"},
                            {"id": "t1", "idx": 1, "waveId": "w2", "finishCount": 9}]},
  "monster_wave_db": {"101": [{"id": "101", "idx": 0, "count": 3}]},
  "monster_wave2_db": {"w2": [{"id": "w2", "idx": 0, "count": 4, "pointName": "p1"}]},
  "adv_db": {
    "revieve": {"advName": "revieve", "advType": "video", "defaultRate": 100, "vexKey": "ad_video_ratios",
                "vexIndex": 1, "vexCdKey": "ad_video_cds", "vexCdIndex": 1, "vexCountKey": "ad_video_counts",
                "vexCountIndex": 1}
  }
})";

// Two catalogue skills, the second of group 2 with one operation.
inline const char* kSkillDocument = R"([
  {"id": "s1", "name": "n1", "group": 1},
  {"id": "s2", "name": "n2", "group": 2, "weight": 5, "includeMap": [3],
   "operateList": [{"targetType": 1, "roleProp": 45, "param": {"floatValue": 0.5}}]}
])";

// 2030-01-15 10:00:00 UTC, a Tuesday.
inline constexpr int64_t kNowUnixMs = 1'894'701'600'000;

class ManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::LocalTime::setUtcOffsetForTests(0);
    platform::LocalTime::setNowForTests(kNowUnixMs);
    sdk = FakeSdkBridge::install();
  }

  // Reads the save record from the fake bridge's files (as a launch does).
  void initRecord() {
    bool ok = false;
    FileRecord::init([&](bool r) { ok = r; });
    ASSERT_TRUE(ok);
  }
  void loadCfg(const std::string& text = kManagerCfg) { ASSERT_TRUE(CfgLoader::loadText(text)); }
  // The skill document as the splash preload leaves it in the resource cache.
  static void cacheSkillDocument(const std::string& text = kSkillDocument) { compose::cacheSkillDocument(text); }
  // Writes a version-2 save record holding `values` into the fake bridge's files (before initRecord).
  void store(const platform::Json& values) {
    platform::Json record{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}};
    record.update(values);
    sdk->files["record_proj38"] = platform::codec::dumpJson(record);
  }
  // A stored value of the save record, "" when absent.
  static std::string saved(const std::string& key) { return FileRecord::getData(key).value_or(""); }

  std::shared_ptr<FakeSdkBridge> sdk;
};

}  // namespace testing_support
