// What the game remembers about maps: play counts, lists and gates, the battle's tower caches,
// the climbing-tower run and record, and the dead-mode stars.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "platform/core/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "progression/maps/mgrMap.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// Survival maps "1" (untracked) and "2" (3 plays a day, order 2; its super variant waits for quest
// "gate"; its card shows quest "card"), "9" (order 0) and "8" (hidden by the test); tower-defence
// maps "3" and "4"; dead-mode levels "d0", "d2", "d3" of orders 0, 2, 3. Towers of group 1: "t1"
// (order 2, any map, unlocked by skill "s_t1"), "t2" (order 1, map "3" only), "t3" (climbing-tower
// mode only), "t4" (order 3, unlocked by skill "s_t1" too); "b1" is of group 2.
const char* kCfg = R"({
  "map_db": {
    "1": {"id": "1", "mode": 0, "order": 1},
    "2": {"id": "2", "mode": 0, "order": 2, "playCount": 3, "unlockQuestId": "gate", "unlock": "card"},
    "9": {"id": "9", "mode": 0, "order": 0},
    "8": {"id": "8", "mode": 0, "order": 5},
    "3": {"id": "3", "mode": 1, "order": 1},
    "4": {"id": "4", "mode": 1, "order": 2},
    "d0": {"id": "d0", "mode": 3, "order": 0},
    "d2": {"id": "d2", "mode": 3, "order": 2},
    "d3": {"id": "d3", "mode": 3, "order": 3}
  },
  "role_db": {
    "t1": {"id": "t1", "type": 2, "gid": 1, "order": 2, "preSkillId": "s_t1"},
    "t2": {"id": "t2", "type": 2, "gid": 1, "order": 1, "includeMap": ["3"]},
    "t3": {"id": "t3", "type": 2, "gid": 1, "order": 0, "includeMapMode": 2},
    "t4": {"id": "t4", "type": 2, "gid": 1, "order": 3, "preSkillId": "s_t1"},
    "b1": {"id": "b1", "type": 2, "gid": 2, "order": 0},
    "h1": {"id": "h1", "type": -1, "gid": 1, "order": 0}
  },
  "goal_db": {"g": {"id": "g", "actionId": "KILL_COUNT", "type": "min", "value": 1, "bReset": true}},
  "quest_db": {
    "gate": {"id": "gate", "type": 1, "name": "gate_name", "goals": ["g"]},
    "card": {"id": "card", "type": 1, "roleId": "h1", "skillIds": ["s1", "", "s2"]}
  },
  "language_db": {"gate_name": {"id": "gate_name", "chinese": "第一关", "english": "Stage 1", "fanti": "第一關"}},
  "super_group_db": {
    "r1": {"id": "r1", "includeMap": []},
    "r2": {"id": "r2", "includeMap": ["4"]},
    "r3": {"id": "r3", "includeMap": ["3", "9"]}
  }
})";

// Each test starts from an initialised mgrMap over kCfg. Calls go straight to its static
// functions, and results are read from its static data, from the saved text and from side, which
// both supplies the battle's values (map, wave, time, skills) and records what the code asked for.
// State carries on within a test, so most steps build on the ones before them.
class MapProgress : public testing_support::ProgressionTest {
 protected:
  // The tables have to be loaded before mgrMap::init() runs. The empty manager list starts no
  // components, so the one test that needs quests creates mGoal and mQuest itself.
  void SetUp() override {
    ProgressionTest::SetUp();
    startManagers<>(kCfg);
    mgrMap::init();
  }
  // The offset counts from the fixture's fixed start and not from the previous call: clockAt(3600)
  // followed by clockAt(86400) stands one day after the start, not 25 hours.
  void clockAt(int64_t seconds) {
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs + seconds * 1000);
  }
  // Parsing the saved text lets a test compare values without depending on spacing or key order.
  static platform::Json stored(const char* key) { return platform::codec::parseJson(saved(key)); }
};

// Follows one tracked map through use, a same-day list, a new day and an exhausted count, with an
// untracked map beside it.
TEST_F(MapProgress, DailyPlayCountsRefillOnTheFirstListOfADay) {
  mgrMap::initPlayCount();
  EXPECT_EQ(mgrMap::play_count_data.playCount.count("1"), 0u);  // untracked
  EXPECT_EQ(mgrMap::getMapPlayCount("1"), 0);
  // Consuming a play of an untracked map must not create an entry for it. The checks use count()
  // because operator[] would insert the key and hide the difference.
  mgrMap::consumeMapPlayCount("1");
  EXPECT_EQ(mgrMap::play_count_data.playCount.count("1"), 0u);

  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 3);
  // 3 - 1 = 2, and the new count is written at once, without a separate save call.
  mgrMap::consumeMapPlayCount("2");
  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 2);
  EXPECT_EQ(stored("play_count_data")["playCount"]["2"], 2);
  clockAt(3600);
  mgrMap::initPlayCount();
  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 2);  // same day
  // 86400 seconds is exactly one day after the start, so the day differs from the recorded one and
  // the count returns to 3.
  clockAt(86400);
  mgrMap::initPlayCount();
  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 3);

  // Plays past the count stop at 0; an old record below 0 refills all the same.
  for (int i = 0; i < 5; ++i) mgrMap::consumeMapPlayCount("2");
  // The five plays run 3, 2, 1, 0, 0, 0.
  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 0);
  // A refill sets the count to the table's value and does not add to it: adding would give -1 + 3
  // = 2 instead of the 3 expected below.
  mgrMap::play_count_data.playCount["2"] = -1;
  clockAt(2 * 86400);
  mgrMap::initPlayCount();
  EXPECT_EQ(mgrMap::getMapPlayCount("2"), 3);
}

// Waves are compared first and the time matters only when they are equal. The time is cut to whole
// seconds, so 290.6 is kept as 290, and 8 waves in 999 seconds beat 7 waves in 300.
TEST_F(MapProgress, BestRecordTakesMoreWavesOrTheSameWaveSooner) {
  struct Case {
    int wave;
    float time;
    int expectedWave;
    int expectedTime;
  } cases[] = {{7, 290.6f, 7, 290}, {8, 999.9f, 8, 999}, {7, 300.2f, 7, 300}, {7, 300.0f, 7, 300}};
  for (const auto& c : cases) {
    // The record is put back to 7 waves in 300 seconds so that the cases don't build on each
    // other.
    mgrMap::bestData = PaTaBestData{7, 300};
    side.wave = c.wave;
    side.gameTime = c.time;
    mgrMap::trySaveBestData();
    EXPECT_EQ(mgrMap::bestData.wave, c.expectedWave) << c.wave << " " << c.time;
    EXPECT_EQ(mgrMap::bestData.gameTime, c.expectedTime) << c.wave << " " << c.time;
  }
  // The saved record is still the one from the second case. Had the last two cases written their
  // ties, it would read 7 waves and 300 seconds, so an equal result saves nothing.
  EXPECT_EQ(stored("best_data"), (platform::Json{{"wave", 8}, {"gameTime", 999}}));
}

// The snapshot is compared as exact text, which also fixes the key order and the number format:
// 61.237 is written as 61.24. The skills are deliberately unsorted to show that their order is
// kept.
TEST_F(MapProgress, ARunSnapshotKeepsSkillsInOrderAndTimeToTwoDecimals) {
  side.heroId = "1";
  side.weaponId = "5";
  side.heroSkills = {"s9", "s1", "s4"};
  side.revives = 1;
  side.wave = 5;
  side.gameTime = 61.237f;
  mgrMap::savePaTaData();
  EXPECT_EQ(saved("pata_data"),
            R"({"heroId":"1","weaponId":"5","skills":["s9","s1","s4"],"reviveCount":1,"curWave":5,"gameTime":61.24})");
  // A later launch continues from it.
  mgrMap::resetForTests();
  // The reset drops the state in memory, so what init() brings back can only come from the saved
  // text. The values in side stay and serve as the expected ones.
  mgrMap::init();
  // The run is optional and is dereferenced below, so the test has to stop here when it is absent.
  ASSERT_TRUE(mgrMap::pata_data);
  EXPECT_EQ(mgrMap::pata_data->skills, side.heroSkills);
  EXPECT_EQ(mgrMap::pata_data->curWave, 5);
  EXPECT_EQ(mgrMap::pata_data->reviveCount, 1);
  EXPECT_FLOAT_EQ(mgrMap::pata_data->gameTime, 61.24f);
}

// Starting a run passes one BattleStartInfo to side. kCfg has no map "100", so that id does not
// depend on a row of the map table.
TEST_F(MapProgress, AClimbingTowerRunStartsOnItsMapWithPlainMultipliers) {
  mgrMap::startPaTaGame("1", "5");
  ASSERT_EQ(side.started.size(), 1u);
  const BattleStartInfo& s = side.started[0];
  EXPECT_EQ(s.heroId, "1");
  EXPECT_EQ(s.weaponId, "5");
  EXPECT_EQ(s.mapId, "100");
  EXPECT_FALSE(s.isSuper);
  // The test takes these fields as factors, where 1 leaves a value as it is; 0 would not be
  // neutral.
  EXPECT_EQ(s.coinAdd, 1);
  EXPECT_EQ(s.moveSpeedAdd, 1);
  EXPECT_EQ(s.monHpAdd, 1);
}

// finishBiXuSi() returns the stars newly earned by this win, not the level's total. Here the first
// comes with the win itself, the second needs the base at full health and the third depends on the
// wave: 5 is too few and 9 is enough.
TEST_F(MapProgress, DeadModeStarsAreEarnedOnce) {
  struct Win {
    const char* map;
    bool fullHp;
    int wave;
    mgrMap::Stars expected;
  } wins[] = {
      {"d0", false, 5, {1, 0, 0}},
      {"d0", true, 9, {0, 1, 1}},
      {"d0", true, 9, {0, 0, 0}},
  };
  // The stars carry over between the wins on purpose. The third win repeats the second and returns
  // three zeros because those flags are already held.
  for (const auto& w : wins) {
    side.mapId = w.map;
    side.deadBaseFullHp = w.fullHp;
    side.wave = w.wave;
    EXPECT_EQ(mgrMap::finishBiXuSi(), w.expected) << w.fullHp << " " << w.wave;
  }
  // The level keeps the union of the wins: {1,0,0} and {0,1,1} give {1,1,1}.
  EXPECT_EQ(mgrMap::getBiXuSiStar(0), (mgrMap::Stars{1, 1, 1}));
  EXPECT_EQ(mgrMap::getBiXuSiStarCount(0), 3);
  EXPECT_EQ(mgrMap::bixusi_data.index, 0);
  EXPECT_EQ(stored("bixusi_data")["stars"], (platform::Json{{1, 1, 1}}));
}

// Levels are held by order, so two entries cover orders 0 and 1 and the next that can be added is
// order 2. A win on "d3", of order 3, would leave a gap and is dropped.
TEST_F(MapProgress, ADeadModeLevelPastTheNextOneStoresNothing) {
  // This assignment changes memory only, so the empty saved text checked below shows that the win
  // itself wrote nothing.
  mgrMap::bixusi_data.stars = {{1, 0, 0}, {1, 0, 0}};
  side.mapId = "d3";
  EXPECT_EQ(mgrMap::finishBiXuSi(), (mgrMap::Stars{0, 0, 0}));
  EXPECT_EQ(mgrMap::bixusi_data.stars.size(), 2u);
  EXPECT_EQ(saved("bixusi_data"), "");
  side.mapId = "d2";  // the next level: appended and filled
  EXPECT_EQ(mgrMap::finishBiXuSi(), (mgrMap::Stars{1, 0, 0}));
  EXPECT_EQ(mgrMap::bixusi_data.stars.size(), 3u);
  // The index follows the order of the level just finished, while the list is one longer because
  // orders start at 0.
  EXPECT_EQ(mgrMap::bixusi_data.index, 2);
  // An order past the stored entries reads as no stars instead of reaching outside the list.
  EXPECT_EQ(mgrMap::getBiXuSiStar(7), (mgrMap::Stars{0, 0, 0}));
}

// Reading fits an entry to three flags: a short one is filled with zeros and a long one is cut.
// The count uses the fitted entry, so {1,1,1,1} counts 3.
TEST_F(MapProgress, AStarEntryOfAnotherLengthReadsAsThreeFlags) {
  mgrMap::bixusi_data.stars = {{1}, {1, 1, 1, 1}, {}};
  EXPECT_EQ(mgrMap::getBiXuSiStar(0), (mgrMap::Stars{1, 0, 0}));
  EXPECT_EQ(mgrMap::getBiXuSiStar(1), (mgrMap::Stars{1, 1, 1}));
  EXPECT_EQ(mgrMap::getBiXuSiStarCount(1), 3);
  EXPECT_EQ(mgrMap::getBiXuSiStarCount(2), 0);
  side.mapId = "d0";
  side.deadBaseFullHp = true;
  // The stored {1} already holds the first star, so this win adds only the second. Writing it back
  // also brings the entry to its full length of three.
  EXPECT_EQ(mgrMap::finishBiXuSi(), (mgrMap::Stars{0, 1, 0}));
  EXPECT_EQ(mgrMap::bixusi_data.stars[0], (std::vector<int>{1, 1, 0}));
  // The developer's unlock opens the levels up to its order.
  mgrMap::debugSetBiXuSiTime(5);
  // The list grows from three entries to five and the index takes the given value. Size and index
  // are equal here, unlike after a normal win, where the size is one more.
  EXPECT_EQ(mgrMap::bixusi_data.stars.size(), 5u);
  EXPECT_EQ(mgrMap::bixusi_data.index, 5);
}

// The first request for a group builds its list, sorted by order: "t2" (1), "t1" (2), "t4" (3).
// Later requests get that list whatever map they name, until resetGameState() clears it.
TEST_F(MapProgress, BuildTowersAreCachedPerGroupForTheBattle) {
  EXPECT_EQ(mgrMap::getAllBuildTower("3", 1), (std::vector<std::string>{"t2", "t1", "t4"}));
  EXPECT_EQ(mgrMap::getAllBuildTower("4", 1), (std::vector<std::string>{"t2", "t1", "t4"}));  // map "3"'s list
  // Group 2 has its own entry and is built now, unaffected by the cached list of group 1.
  EXPECT_EQ(mgrMap::getAllBuildTower("4", 2), std::vector<std::string>{"b1"});
  mgrMap::resetGameState();
  // After the reset the list is built for map "4", so "t2", which names map "3", drops out.
  EXPECT_EQ(mgrMap::getAllBuildTower("4", 1), (std::vector<std::string>{"t1", "t4"}));
  // Without this reset the next call would return map "4"'s list. The list expected for an empty
  // map id has "t3" in it, which maps "3" and "4" leave out, and not "t2", which names a map.
  mgrMap::resetGameState();
  // Without a map (the lobby's dead-mode screens) only towers for any map and mode.
  EXPECT_EQ(mgrMap::getAllBuildTower("", 1), (std::vector<std::string>{"t3", "t1", "t4"}));
}

// "s_t1" unlocks both "t1" and "t4" yet gives one notice, so notices are remembered by skill and
// not by tower. A skill that no tower names gives none.
TEST_F(MapProgress, ATowerUnlockNoticeOpensOncePerSkillAndBattle) {
  side.mapId = "3";
  mgrMap::tryAlertTowerUnlockTip("s_other");
  mgrMap::tryAlertTowerUnlockTip("s_t1");
  mgrMap::tryAlertTowerUnlockTip("s_t1");
  EXPECT_EQ(side.unlockNotices, std::vector<std::string>{"s_t1"});
  // The memory of shown notices belongs to the battle's state, so a reset lets the same skill
  // notify again.
  mgrMap::resetGameState();
  mgrMap::tryAlertTowerUnlockTip("s_t1");
  EXPECT_EQ(side.unlockNotices, (std::vector<std::string>{"s_t1", "s_t1"}));
}

TEST_F(MapProgress, MapListsLeaveHiddenMapsOutAndFollowTheOrder) {
  // The remote list of hidden maps is set by hand; without it "8", of order 5, would come last.
  db::vex_db::hide_map = {"8"};
  EXPECT_EQ(mgrMap::getMapList(0), (std::vector<std::string>{"9", "1", "2"}));
  EXPECT_EQ(mgrMap::getMapList(3), (std::vector<std::string>{"d0", "d2", "d3"}));
  // Mode 2 has no row in this table, which gives an empty list and not an error.
  EXPECT_TRUE(mgrMap::getMapList(2).empty());
}

// Follows the gate quest through its states: not accepted, running, completed and claimed. The
// variant opens once the quest is completed, before it is claimed.
TEST_F(MapProgress, TheSuperVariantWaitsForItsQuest) {
  auto quests = platform::GameObject::create("Quests");
  quests->addComponent<mGoal>();
  quests->addComponent<mQuest>();
  // One frame lets the new components start, so that mQuest::Inst and the goal tracking are ready
  // before the checks below.
  runFrames(1);
  std::vector<std::string> tips;
  // The listener captures the local vector by reference, so tips must not be sent after this test
  // returns. The cast throws if the message carries another type than a string.
  QFEventDispatcher::RegisterCommonEvent(MSG::UI_SHOW_TIP,
                                         [&](const std::any& t) { tips.push_back(std::any_cast<std::string>(t)); });
  EXPECT_TRUE(mgrMap::checkSuperModeState("1"));  // no gate
  EXPECT_FALSE(mgrMap::checkSuperModeState("2"));
  // The tip is built from the quest's name, looked up in the language table as "第一关".
  EXPECT_EQ(tips, std::vector<std::string>{"完成第一关后解锁"});
  mQuest::Inst->accept("gate", false);
  EXPECT_FALSE(mgrMap::checkSuperModeState("2"));
  // One kill meets the goal's minimum of 1 and completes the quest. The goal names no target, so
  // the empty one matches.
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);
  EXPECT_TRUE(mgrMap::checkSuperModeState("2"));
  // Claiming the quest keeps the variant open.
  mQuest::Inst->commit("gate", false);
  EXPECT_TRUE(mgrMap::checkSuperModeState("2"));
  // The two refusals above gave one tip each; the checks that passed gave none.
  EXPECT_EQ(tips.size(), 2u);
}

// Marking a map twice leaves a single entry of value 1, so the call can be repeated without
// changing the record.
TEST_F(MapProgress, FinishAnimationsAreMarkedOnce) {
  EXPECT_FALSE(mgrMap::isFinishAnimPlayed("2"));
  mgrMap::playFninshAnim("2");
  mgrMap::playFninshAnim("2");
  EXPECT_TRUE(mgrMap::isFinishAnimPlayed("2"));
  EXPECT_EQ(saved("finish_anim_state"), R"({"2":1})");
}

TEST_F(MapProgress, CardRewardsAndRecipesOfAMap) {
  using T = MapItemUnlockItemType;
  // The hero comes first and the skills follow in table order. The empty id between "s1" and "s2"
  // is skipped, so three entries remain.
  EXPECT_EQ(mgrMap::getMapItemUnlockRewardData("2"),
            (std::vector<MapItemUnlockData>{{"h1", T::role}, {"s1", T::skill}, {"s2", T::skill}}));
  EXPECT_TRUE(mgrMap::getMapItemUnlockRewardData("").empty());
  EXPECT_TRUE(mgrMap::getMapItemUnlockRewardData("1").empty());  // no unlock quest
  EXPECT_TRUE(mgrMap::getMapItemUnlockRewardData("nope").empty());

  side.mapId = "3";
  // "r1" has an empty map list and therefore fits any map; the others appear only on the maps they
  // name. Map "3" gives "r1" and "r3", and map "4" gives "r1" and "r2".
  EXPECT_EQ(mgrMap::getMiJiIds(), (std::vector<std::string>{"r1", "r3"}));
  side.mapId = "4";
  EXPECT_EQ(mgrMap::getMiJiIds(), (std::vector<std::string>{"r1", "r2"}));
}

}  // namespace
