// The battle object's class-wide state, its creation step and its teardown.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "channel/screens/Panel_guanxingdianji.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Time.h"
#include "progression/quest/mGoal.h"
#include "tests/support/BattleFixture.h"

namespace {

// Maps of each mode; map "5" is a library corridor, "2" a plain map; two buildings, one allowed
// on every map of mode 0 and one only on map "9".
const char* kCfg = R"({
  "map_db": {
    "1": {"id": "1", "mode": 0, "initExp": 5, "buildResMax": 10, "buildRes": 6, "maxMonsCount": 120,
          "statistics": [1001, 1002], "bgName": "Assets/Game/map/bg_1.png", "mapRes": "Assets/Game/map/map_1.prefab",
          "music": "bgm_battle", "expKey": "value0"},
    "2": {"id": "2", "mode": 0, "statistics": [1003], "bgName": "Assets/Game/map/bg_2.png"},
    "5": {"id": "5", "mode": 0, "bTuShuGuan": true, "statistics": []},
    "td": {"id": "td", "mode": 1, "statistics": [7]},
    "pt": {"id": "pt", "mode": 2},
    "dead": {"id": "dead", "mode": 3}
  },
  "level_tower_db": {"1": [{"id": "1", "idx": 0, "bgRes": "Assets/t/bg0.png", "mapRes": "Assets/t/m0.prefab"}]},
  "role_db": {
    "b1": {"id": "b1", "type": 2, "prefab": "Assets/t/b1.prefab", "includeMapMode": 0},
    "b9": {"id": "b9", "type": 2, "prefab": "Assets/t/b9.prefab", "includeMap": ["9"]}
  },
  "exp_db": {"1": {"level": "1", "value0": 10}, "2": {"level": "2", "value0": 15}, "3": {"level": "3", "value0": 22}},
  "goal_db": {
    "g_kill": {"id": "g_kill", "actionId": "KILL_COUNT", "type": "min", "value": 100},
    "g_time": {"id": "g_time", "actionId": "GAME_TIME", "targetId": "7", "type": "min", "value": 100}
  }
})";

// Fixture for the class-wide state. Each test gets the rows above installed but no battle and no
// started managers, so a test sets the map id and other static choices first, then calls create,
// and destroy where it looks at the teardown.
class BattleState : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install(kCfg);
  }
};

TEST_F(BattleState, TheMapIdSetsTheRowAndTheModeFlags) {
  struct Case {
    const char* id;
    bool taFang, dead, paTa;
  };
  // Mode 0 sets no flag, mode 1 sets isTaFangMode, mode 2 sets isPaTaMode, and mode 3 sets both
  // isTaFangMode and isDeadMode. An id without a row is still kept as the map id, but leaves mapDb
  // null and the flags false.
  for (const Case& c : {Case{"1", false, false, false}, Case{"td", true, false, false}, Case{"pt", false, false, true},
                        Case{"dead", true, true, false}, Case{"nope", false, false, false}}) {
    GameManager::setMapId("dead");  // every flag from a map that sets some
    GameManager::setMapId(c.id);
    EXPECT_EQ(GameManager::mapId(), c.id);
    EXPECT_EQ(GameManager::mapDb != nullptr, std::string(c.id) != "nope") << c.id;
    EXPECT_EQ(GameManager::isTaFangMode, c.taFang) << c.id;
    EXPECT_EQ(GameManager::isDeadMode, c.dead) << c.id;
    EXPECT_EQ(GameManager::isPaTaMode, c.paTa) << c.id;
  }
}

TEST_F(BattleState, ANewBattleStartsFromTheMapRowAndTheExperienceTableAfterTheSkillReset) {
  std::vector<std::string> calls;
  // Both seams write to one list, so the check below covers order as well as number: one reset,
  // then one lookup for level 1. The lookup answers 15 for whatever level it is asked, which is
  // where the expected maxExp comes from.
  BattleSeams::skills.resetGameState = [&] { calls.push_back("reset"); };
  BattleSeams::skills.getExpValue = [&](int level) {
    calls.push_back("exp " + std::to_string(level));
    return 15.0f;
  };
  int powerTowersCleared = 0;
  BattleSeams::combat.clearPowerTowers = [&] { ++powerTowersCleared; };
  GameManager::setMapId("1");
  // Values such as an earlier battle could leave in the static fields. They differ from the
  // expected ones below, so a field that create forgets to reset shows up.
  GameManager::curExpLevel = 7;
  GameManager::killCount = GameManager::totalCoin = 9;
  GameManager::pauseFlag = 64;
  GameManager::adRevieveCount = 0;
  GameManager::create();
  ASSERT_NE(GameManager::Inst, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"reset", "exp 1"}));
  EXPECT_EQ(GameManager::curDiamond, 8);
  EXPECT_EQ(GameManager::curMaxDiamond, 10);
  EXPECT_FLOAT_EQ(GameManager::perSecDiamond, 0.1f);
  // Taken from the row's initExp, not from zero.
  EXPECT_EQ(GameManager::curExp, 5);
  EXPECT_EQ(GameManager::curExpLevel, 1);
  EXPECT_EQ(GameManager::lastExpLevel, 1);
  EXPECT_EQ(GameManager::maxExp, 15);
  // Refilled from maxRevieveCount, although it was set to 0 before create.
  EXPECT_EQ(GameManager::adRevieveCount, 2);
  EXPECT_EQ(GameManager::maxRevieveCount, 2);
  EXPECT_EQ(GameManager::killCount, 0);
  EXPECT_EQ(GameManager::totalCoin, 0);
  EXPECT_EQ(GameManager::pauseFlag, 0);
  EXPECT_FALSE(GameManager::isStart);
  EXPECT_EQ(GameManager::max_random_mon_count, 120);
  EXPECT_EQ(GameManager::cur_max_random_mon_count, 120);
  EXPECT_EQ(powerTowersCleared, 1);
  // The tap-to-fill popup's clock starts with the battle object.
  EXPECT_EQ(BattleSeams::calls(BattleSeams::Call::SetConfuseClickStartTime), 0);
  // No frame runs between create and this line, so the two clock readings can be compared
  // directly. The zero count above shows that the start time does not go through the seam.
  EXPECT_FLOAT_EQ(Panel_guanxingdianji::startGameTime, platform::Time::unscaledTime());
}

TEST_F(BattleState, TheRealExperienceTableGivesTheNextLevelsEntry) {
  startManagers();
  GameManager::setMapId("1");
  GameManager::create();
  EXPECT_EQ(GameManager::maxExp, 15) << "level 1 needs the value of the row of level 2";
}

TEST_F(BattleState, TheLobbysChoicesSurviveTheBattleAndASecondCreateIsIgnored) {
  GameManager::setMapId("1");
  GameManager::heroId = "7";
  GameManager::isSuper = true;
  GameManager::coinAdd = 1.5f;
  GameManager::maxRevieveCount = 3;
  GameManager::create();
  GameManager* first = GameManager::Inst;
  // A marker: a second create that ran the setup again would put this back to the row's initExp of
  // 5.
  GameManager::curExp = 99;
  GameManager::create();
  EXPECT_EQ(GameManager::Inst, first);
  EXPECT_EQ(GameManager::curExp, 99);
  EXPECT_EQ(GameManager::adRevieveCount, 3);

  GameManager::destroy();
  EXPECT_EQ(GameManager::Inst, nullptr);
  GameManager::destroy();  // nothing to destroy
  EXPECT_EQ(GameManager::mapId(), "1");
  EXPECT_NE(GameManager::mapDb, nullptr);
  EXPECT_EQ(GameManager::heroId, "7");
  EXPECT_TRUE(GameManager::isSuper);
  EXPECT_EQ(GameManager::coinAdd, 1.5f);
  EXPECT_EQ(GameManager::maxRevieveCount, 3);
  // After a destroy the instance is null again, so create is no longer ignored and builds a new
  // battle.
  GameManager::create();
  EXPECT_NE(GameManager::Inst, nullptr);
}

// Adds cache helpers to the state fixture, so a test can plant entries without loading a file and
// see which of them destroy removes.
class BattleTeardown : public BattleState {
 protected:
  // A fake cache entry, as a load leaves it.
  static void cacheEntry(const std::string& path) {
    ResObject entry;
    entry.obj = std::make_shared<platform::TextAsset>("x", path, "");
    entry.referencedCount = 1;
    // The key has to come from the loader's own function with an empty second part, or neither the
    // unloading nor cached() would find the entry.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = entry;
  }
  static bool cached(const std::string& path) { return ResLoader::isCached<platform::Asset>(path); }
};

TEST_F(BattleTeardown, CommitsKillsAndWholeSecondsOfTheHeroOnceAndClearsTheInstance) {
  // Both goals are registered before the battle ends, as the teardown is what adds to them. The
  // target "7" of g_time is the hero id set below, so the seconds count for that hero.
  mGoal::register_("g_kill", std::nullopt);
  mGoal::register_("g_time", std::nullopt);
  GameManager::setMapId("1");
  GameManager::heroId = "7";
  GameManager::weaponId = "w1";
  GameManager::create();
  GameManager::killCount = 7;
  // Whole seconds are committed, cut and not rounded: 12.7 counts as 12.
  GameManager::gameTime = 12.7f;
  GameManager::destroy();
  EXPECT_EQ(mGoal::getCurValue("g_kill"), 7);
  EXPECT_EQ(mGoal::getCurValue("g_time"), 12);
  EXPECT_EQ(GameManager::Inst, nullptr);
  EXPECT_EQ(GameManager::weaponId, "");
  EXPECT_EQ(GameManager::heroId, "7");
}

TEST_F(BattleTeardown, TheStageEndsWithTheOutcomeExceptInSuperMode) {
  std::vector<std::string> ends;
  BattleSeams::channel.stageEnd = [&](const std::string& stage, bool pass, const std::string& reason) {
    ends.push_back(stage + (pass ? " pass " : " fail ") + reason);
  };
  struct Case {
    const char* map;
    bool super, success;
    const char* expected;
  };
  // The stage is the first entry of the row's statistics, or the second in super mode: map "1"
  // gives 1001 and then 1002. Where that entry does not exist the stage is "0", as for map "2" in
  // super mode with its single entry, and map "5" with none. Super mode reports a fail even when
  // the battle was won.
  for (const Case& c : {Case{"1", false, true, "1001 pass 0"}, Case{"1", true, true, "1002 fail 0"},
                        Case{"2", true, false, "0 fail 0"}, Case{"5", false, true, "0 pass 0"}}) {
    ends.clear();
    GameManager::setMapId(c.map);
    GameManager::isSuper = c.super;
    GameManager::create();
    // The outcome belongs to the instance, so it is set after create and before destroy, which
    // reports it.
    GameManager::Inst->isSuccess = c.success;
    GameManager::destroy();
    EXPECT_EQ(ends, (std::vector<std::string>{c.expected})) << c.map;
  }
}

TEST_F(BattleTeardown, UnloadsTheMapsAssetsAndTheCorridorsOnlyOnACorridorMap) {
  const std::vector<std::string> corridor = {
      "Assets/Game/res/sprite/tushuguan_1.jpg", "Assets/Game/res/sprite/tushuguan_2.jpg",
      "Assets/Game/res/prefab/TuShuGuanTop.prefab", "Assets/Game/res/prefab/TuShuGuanBottom.prefab"};
  auto all = corridor;
  for (const char* p : {"Assets/Game/map/bg_1.png", "Assets/Game/map/bg_2.png", "Assets/t/bg0.png", "Assets/t/m0.prefab",
                        "Assets/t/b1.prefab", "Assets/t/b9.prefab", "Assets/Game/res/prefab/map/Shop.prefab"})
    all.push_back(p);

  // The cache is filled once for all four battles below. Each later step relies on the earlier
  // teardowns having left its entries alone, so the order of the maps matters.
  for (const auto& p : all) cacheEntry(p);
  GameManager::setMapId("1");
  GameManager::create();
  GameManager::destroy();
  // The background comes from the map's row, bg0 and m0 from its level_tower_db row, and b1 goes
  // because its includeMapMode 0 equals the mode of map "1".
  for (const char* gone : {"Assets/Game/map/bg_1.png", "Assets/t/bg0.png", "Assets/t/m0.prefab", "Assets/t/b1.prefab"})
    EXPECT_FALSE(cached(gone)) << gone;
  for (const auto& kept : corridor) EXPECT_TRUE(cached(kept)) << kept;
  EXPECT_TRUE(cached("Assets/t/b9.prefab")) << "a building of another map stays";
  EXPECT_TRUE(cached("Assets/Game/res/prefab/map/Shop.prefab")) << "the shop only goes in tower defence";

  GameManager::setMapId("2");  // the map id the corridor once had, without the corridor
  GameManager::create();
  GameManager::destroy();
  EXPECT_FALSE(cached("Assets/Game/map/bg_2.png"));
  for (const auto& kept : corridor) EXPECT_TRUE(cached(kept)) << kept;

  // Map "5" carries the bTuShuGuan flag, and that flag rather than the id makes the corridor's
  // four assets go.
  GameManager::setMapId("5");
  GameManager::create();
  GameManager::destroy();
  for (const auto& gone : corridor) EXPECT_FALSE(cached(gone)) << gone;

  GameManager::setMapId("td");
  GameManager::create();
  GameManager::destroy();
  EXPECT_FALSE(cached("Assets/Game/res/prefab/map/Shop.prefab"));
}

}  // namespace
