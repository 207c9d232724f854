// Roles, locks and permanent upgrades: unlocks from quests and items, the hero lists and the
// recruit offer, upgrade values, and the tower and weapon checks.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/data/db.h"
#include "framework/data/game_cnf.h"
#include "framework/data/vex_db.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// Heroes: "h0" (free, any mode, order 3), "h1" (free, tower defence only, order 1), "h2" (free,
// climbing tower only), "h3" (free, map "td" only, order 2), "h4" (hidden), "h5" (priced 300,
// locked by quest "qr"), "h6" (hidden by the test's remote list). Towers: "t1" (free, opened by
// dead-mode map "d2"), "t2" (priced). Quest "qr" unlocks "h5" and map "m5" and pays 50 coins;
// "qc" only pays. Item "u" (type 5) unlocks "h5". Upgrade "up" has rows 10, 20, 35.
const char* kCfg = R"({
  "item_db": {
    "2": {"id": "2", "initCount": 100},
    "u": {"id": "u", "type": 5, "unlcokRoleId": "h5"}
  },
  "map_db": {
    "td": {"id": "td", "mode": 1, "heroCostExpKey": "costExp1"},
    "sv": {"id": "sv", "mode": 0},
    "d2": {"id": "d2", "mode": 3, "order": 2}
  },
  "role_db": {
    "h0": {"id": "h0", "type": -1, "order": 3, "skillId": "s0"},
    "h1": {"id": "h1", "type": -1, "order": 1, "skillId": "s1", "includeMapMode": 1},
    "h2": {"id": "h2", "type": -1, "order": 0, "skillId": "s2", "includeMapMode": 2},
    "h3": {"id": "h3", "type": -1, "order": 2, "skillId": "s3", "includeMap": ["td"]},
    "h4": {"id": "h4", "type": -1, "order": 0, "skillId": "s4", "hide": true},
    "h5": {"id": "h5", "type": -1, "order": 0, "skillId": "s5", "price": 300},
    "h6": {"id": "h6", "type": -1, "order": 0, "skillId": "s6"},
    "t1": {"id": "t1", "type": 2, "gid": 1, "unlockMapId": "d2"},
    "t2": {"id": "t2", "type": 2, "gid": 1, "price": 500}
  },
  "goal_db": {
    "gr": {"id": "gr", "actionId": "LEVEL_MAP", "targetId": "td", "type": "min", "value": 3, "bReset": true},
    "gc": {"id": "gc", "actionId": "KILL_COUNT", "type": "min", "value": 1, "bReset": true}
  },
  "quest_db": {
    "qr": {"id": "qr", "type": 0, "goals": ["gr"], "roleId": "h5", "mapId": "m5", "coinCount": 50},
    "qc": {"id": "qc", "type": 0, "goals": ["gc"], "coinCount": 7}
  },
  "up_db": {
    "up": [{"id": "up", "idx": 0, "type": 4, "value": 10, "tfValue": 1, "price": 100, "statistics": 2001},
           {"id": "up", "idx": 1, "type": 5, "value": 20, "tfValue": 2, "price": 200},
           {"id": "up", "idx": 2, "type": 6, "value": 35, "tfValue": 3, "price": 400}],
    "one": [{"id": "one", "idx": 0, "type": 9, "value": 1}]
  },
  "weapon_db": {
    "w1": {"id": "w1", "gid": 1, "order": 3},
    "w2": {"id": "w2", "gid": 2, "order": 1},
    "w3": {"id": "w3", "gid": 1, "order": 2}
  },
  "weapon_up_db": {
    "w1": [{"id": "w1", "level": 1}],
    "w2": [{"id": "w2", "level": 1}],
    "wx": [{"id": "wx", "level": 1}]
  }
})";

// These tests run the chain from goals and quests or items to mgrRole: a completed quest or an
// added item changes the lock and ownership states, which the hero lists, the recruit offer and
// the saved records then show. A role being unlocked and being owned are separate states, and many
// checks turn on that difference.
class RoleProgress : public testing_support::ProgressionTest {
 protected:
  // Starting is left to the tests and not done in SetUp(), so that a test can store a record first
  // or pass the shipped tables. mgrMap is not in the list; tests that need its data set the static
  // fields directly.
  void start(const std::string& cfg = kCfg) { startManagers<mItem, mAutoIncreaseItem, mGoal, mQuest, mgrRole>(cfg); }
  // Coins are item "2", which kCfg starts at 100.
  static int coins() { return mItem::Inst->getItemAmount("2"); }
  static platform::Json stored(const char* key) { return platform::codec::parseJson(saved(key)); }
};

// Completing the quest is enough for its unlocks and its coins; the test never claims it. It
// doesn't accept it either, so these type 0 quests are already running after the start.
TEST_F(RoleProgress, AQuestTurningCommitableUnlocksItsHeroAndMapAndPaysItsCoins) {
  start();
  EXPECT_FALSE(mgrRole::isRoleUnlock("h5"));
  EXPECT_FALSE(mgrRole::isMapUnlock("m5"));
  // The value 3 on map "td" meets the minimum of goal "gr", which completes quest "qr".
  mGoal::commit(ACTION_ID::LEVEL_MAP, 3, "td", GOAL_COMMIT_MODE::BIGGER);
  EXPECT_TRUE(mgrRole::isRoleUnlock("h5"));
  EXPECT_TRUE(mgrRole::isMapUnlock("m5"));
  EXPECT_FALSE(mgrRole::isRoleGetted("h5"));  // unlocked, still to be bought
  // The record stores whether something is locked, so false means open.
  EXPECT_EQ(stored("role_lock_state")["h5"], false);
  EXPECT_EQ(stored("map_lock_state")["m5"], false);
  // The starting 100 plus the quest's 50.
  EXPECT_EQ(coins(), 150);
  // A quest naming nothing only pays.
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);
  // 150 plus the 7 coins of "qc", which names no role or map.
  EXPECT_EQ(coins(), 157);
}

// Both ways end in an owned role, but the silent grant from an item reports nothing, while
// getRole() with false reports a purchase.
TEST_F(RoleProgress, UnlockItemsGrantTheirRoleWithoutStatistics) {
  start();
  // Adding the item is all it takes. "h5" becomes owned although its quest is not completed and
  // its price of 300 is not paid.
  mItem::Inst->addItem("u", 1, -1);
  EXPECT_TRUE(mgrRole::isRoleGetted("h5"));
  // Owning the role also makes it count as unlocked, so no caller has to open the lock separately.
  EXPECT_TRUE(mgrRole::isRoleUnlock("h5"));
  EXPECT_TRUE(side.statistics.empty());
  EXPECT_EQ(stored("role_get_state")["h5"], true);
  mgrRole::getRole("h4", false);  // a purchase reports it
  EXPECT_EQ(side.statistics, std::vector<std::string>{"common 10021 h4 0"});
}

// A hero is listed when it is unlocked, not hidden and fits the map and its mode. For "td" that
// leaves "h1", "h3" and "h0" by orders 1, 2 and 3; "h5" would lead with order 0 but is still
// locked.
TEST_F(RoleProgress, TheHeroesOfATowerDefenceMapLeaveOtherModesAndNonHeroesOut) {
  start();
  db::vex_db::hide_role = {"h6"};
  EXPECT_EQ(mgrRole::getAllRole("td"), (std::vector<std::string>{"h1", "h3", "h0"}));
  // Map "sv" has mode 0, which rules out "h1" and "h2" by mode and "h3" by its map list.
  EXPECT_EQ(mgrRole::getAllRole("sv"), std::vector<std::string>{"h0"});
  // Unlocking is enough for the list; "h5" is not bought here, yet it now comes first with order
  // 0.
  mgrRole::unlockRole("h5");
  EXPECT_EQ(mgrRole::getAllRole("sv"), (std::vector<std::string>{"h5", "h0"}));
}

// The offer size is the shop count plus the bonus from the shop tower, limited by the heroes
// available: 1 + 1 gives 2, while 7 + 2 gives 3 because three heroes fit the map.
TEST_F(RoleProgress, TheRecruitOfferHoldsUpToTheShopCountByOrder) {
  start();
  db::vex_db::hide_role = {"h6"};
  side.mapId = "td";  // heroes h1, h3, h0
  // The shop count is shared by the whole test program, so its value is kept here and put back
  // after the last draw.
  const int shopCount = db::game_cnf::shop_item_count;
  struct Case {
    int shopItemCount;
    std::optional<int> shopTower;
    size_t expected;
  } cases[] = {{3, std::nullopt, 3}, {1, std::nullopt, 1}, {1, 1, 2}, {7, 2, 3}};
  for (const auto& c : cases) {
    db::game_cnf::shop_item_count = c.shopItemCount;
    side.shopTowerSkillCount = c.shopTower;
    // The draw is random, so the loop checks the size and the order but not which heroes were
    // picked.
    mgrRole::randomZhaoMuRole();
    const auto& offer = *mgrRole::zhaomuRoleList;
    EXPECT_EQ(offer.size(), c.expected) << c.shopItemCount;
    EXPECT_TRUE(std::is_sorted(offer.begin(), offer.end(), [](const auto& a, const auto& b) {
      return db::get_role_db(a)->order < db::get_role_db(b)->order;
    }));
  }
  // Two selectable heroes and three places: both, by order.
  db::game_cnf::shop_item_count = 3;
  side.shopTowerSkillCount.reset();
  // Hiding "h3" leaves fewer heroes than places. Both must then be taken, which makes the exact
  // list predictable.
  db::vex_db::hide_role = {"h6", "h3"};
  mgrRole::randomZhaoMuRole();
  EXPECT_EQ(mgrRole::getZhaoMuRole(), (std::vector<std::string>{"h1", "h0"}));
  db::game_cnf::shop_item_count = shopCount;

  // The recruit screen draws an offer first when there is none.
  mgrRole::zhaomuRoleList.reset();
  // Opening the screen with no offer draws one first, so the optional list holds a value
  // afterwards and the screen opens once.
  mgrRole::alertRoleShopPanel();
  EXPECT_TRUE(mgrRole::zhaomuRoleList);
  EXPECT_EQ(side.roleShops, 1);
  mgrRole::resetGameState();
  // The reset takes the cost key from the row of the current map, here "td".
  EXPECT_EQ(mgrRole::curRoleCostExpKey, "costExp1");
}

// A value is the sum of the rows bought so far and not the last row alone: two levels give 10 + 20
// = 30, or 1 + 2 = 3 from the tfValue column. The total over the three rows is 10 + 20 + 35 = 65.
TEST_F(RoleProgress, UpgradeValuesSumTheBoughtLevels) {
  start();
  mgrRole::lvup("up");
  mgrRole::lvup("up");
  EXPECT_EQ(mgrRole::getUpLevel("up"), 2);
  EXPECT_FLOAT_EQ(mgrRole::getCurValue("up", false), 30);
  EXPECT_FLOAT_EQ(mgrRole::getCurValue("up", true), 3);
  EXPECT_FLOAT_EQ(mgrRole::getTotalValue("up"), 65);
  EXPECT_EQ(mgrRole::getUpMaxLevel("up"), 3);
  // At level 2 the next row is the third, with price 400.
  EXPECT_EQ(mgrRole::getUpPrice("up"), 400);
  // The second row has no statistics id, so the 2001 reported for level 2 comes from the first
  // row.
  EXPECT_EQ(side.statistics, (std::vector<std::string>{"common 2001 1 0", "common 2001 2 0"}));
  mgrRole::lvup("up");
  mgrRole::lvup("up");  // at the maximum: nothing, no statistics
  EXPECT_EQ(mgrRole::getUpLevel("up"), 3);
  // At the top there is no next row, and the price reads 0.
  EXPECT_EQ(mgrRole::getUpPrice("up"), 0);
  EXPECT_EQ(side.statistics.size(), 3u);
  EXPECT_EQ(stored("up_unlock_state")["up"], 3);

  std::vector<std::pair<int, float>> applied;
  // The callback runs once per upgrade, not once per level. It gets the summed value with the type
  // of the last bought row, here 6. Upgrade "one" has no bought level and is left out.
  mgrRole::foreachUp([&](int prop, float value) { applied.emplace_back(prop, value); }, false);
  EXPECT_EQ(applied, (std::vector<std::pair<int, float>>{{6, 65.0f}}));
}

TEST_F(RoleProgress, StoredLevelsPastTheRowsCountAsTheLastRow) {
  // The record has to be stored before the start, since the levels are read from it there.
  store({{"up_unlock_state", R"({"up": 9, "one": 0, "gone": 2})"}});
  start();
  // Level 9 is counted as 3, the number of rows, which gives 10 + 20 + 35.
  EXPECT_FLOAT_EQ(mgrRole::getCurValue("up", false), 65);
  std::vector<std::pair<int, float>> applied;
  // With true the tfValue column is summed: 1 + 2 + 3 = 6.
  mgrRole::foreachUp([&](int prop, float value) { applied.emplace_back(prop, value); }, true);
  // "gone" has no rows and "one" no bought level: both skipped.
  EXPECT_EQ(applied, (std::vector<std::pair<int, float>>{{6, 6.0f}}));
}

// The lock is lifted for priced and free roles alike, but only a free role such as "h0" counts as
// owned without a purchase.
TEST_F(RoleProgress, UnlockingAllRolesLeavesUnboughtPricedRolesUnowned) {
  start();
  mgrRole::unlockAllRole();
  EXPECT_TRUE(mgrRole::isRoleUnlock("h5"));
  EXPECT_FALSE(mgrRole::isRoleGetted("h5"));
  EXPECT_TRUE(mgrRole::isRoleGetted("h0"));
  EXPECT_EQ(stored("role_lock_state")["h5"], false);
  // "m5" has no row in map_db and is named only by quest "qr", so the unlock has to reach maps
  // that quests name too.
  mgrRole::unlockAllMap();
  EXPECT_TRUE(mgrRole::isMapUnlock("m5"));
  EXPECT_EQ(stored("map_lock_state")["m5"], false);  // saved at once
}

// Three separate checks: whether the hero has the tower's skill, whether dead-mode progress has
// opened the tower, and whether it is owned.
TEST_F(RoleProgress, TowerChecks) {
  start();
  side.heroSkills = {"pre"};
  // An empty skill id means that no skill is required.
  EXPECT_TRUE(mgrRole::isTowerSkillUnlock(""));
  EXPECT_TRUE(mgrRole::isTowerSkillUnlock("pre"));
  EXPECT_FALSE(mgrRole::isTowerSkillUnlock("other"));

  EXPECT_TRUE(mgrRole::isTowerUnlock("t2"));  // no unlock map
  mgrMap::bixusi_data.index = 1;
  // Tower "t1" waits for map "d2" of order 2. Index 1 is one short and index 2 is enough, so
  // reaching the order counts.
  EXPECT_FALSE(mgrRole::isTowerUnlock("t1"));
  mgrMap::bixusi_data.index = 2;
  EXPECT_TRUE(mgrRole::isTowerUnlock("t1"));

  EXPECT_TRUE(mgrRole::isTowerGetted("t1"));  // free
  EXPECT_FALSE(mgrRole::isTowerGetted("t2"));
  // The tower is stored in the same record as the owned heroes.
  mgrRole::getTower("t2");
  EXPECT_TRUE(mgrRole::isTowerGetted("t2"));
  EXPECT_EQ(stored("role_get_state")["t2"], true);
}

// The two lists follow different rules. The first takes the weapons of gid 1 in table order, since
// "w1" of order 3 comes before "w3" of order 2. The second takes the weapons that have level rows,
// sorted by order: "w2" (1), then "w1" (3). "wx" has rows but no weapon and is left out.
TEST_F(RoleProgress, ClimbingTowerWeaponLists) {
  start();
  EXPECT_EQ(mgrRole::getPaTaWeapons(), (std::vector<std::string>{"w1", "w3"}));
  EXPECT_EQ(mgrRole::getPaTaQiangHuaWeapons(), (std::vector<std::string>{"w2", "w1"}));
}

// Runs against the shipped tables, so a change to the first quest, hero "2" or map "2" can make it
// fail although the code is unchanged.
TEST_F(RoleProgress, TheShippedFirstQuestOpensHeroAndMapTwoOnMapOne) {
  start(testing_support::shippedCfgText());
  auto map = db::get_map_db("2");
  // The row is dereferenced below, so the test stops here if the table has lost it.
  ASSERT_TRUE(map);
  EXPECT_EQ(map->mode, MapMode::Normal);
  EXPECT_EQ(map->order, 2);
  EXPECT_EQ(db::get_role_db("2")->price, 200);
  // The card of map "1" announces hero "2", which has to agree with what the quest unlocks further
  // down.
  EXPECT_EQ(mgrMap::getMapItemUnlockRewardData("1"),
            (std::vector<MapItemUnlockData>{{"2", MapItemUnlockItemType::role}}));
  EXPECT_FALSE(mgrRole::isRoleUnlock("2"));
  EXPECT_FALSE(mgrRole::isMapUnlock("2"));
  EXPECT_EQ(coins(), 100);

  mGoal::commit(ACTION_ID::LEVEL_MAP, 3, "1", GOAL_COMMIT_MODE::BIGGER);
  EXPECT_TRUE(mgrRole::isRoleUnlock("2"));
  EXPECT_TRUE(mgrRole::isMapUnlock("2"));
  EXPECT_FALSE(mgrRole::isRoleGetted("2"));
  // The starting 100 plus 50 from the quest; hero "2" costs 200 and still has to be bought.
  EXPECT_EQ(coins(), 150);
}

}  // namespace
