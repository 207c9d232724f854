// Permanent tower levels: buying them with item "30", the build price they lower, the skills of
// bought levels and the chosen evolution, and stored records that do not fit the rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrTower.h"
#include "tests/support/ProgressionFixture.h"

namespace {

using Ids = std::vector<std::string>;

// Tower "t": three levels priced 20, 30, 0, each lowering the build price by 10, 20, 5, with
// skills "a", "", "c"; two evolutions. Its base price is 100 on map "m" and 25 on map "m2".
// Tower "bare" has no level rows.
const char* kCfg = R"({
  "item_db": {"30": {"id": "30", "name": "item_name_30"}},
  "language_db": {"47": {"id": "47", "chinese": "{0}不足", "english": "Not enough {0}", "fanti": "{0}不足"},
                  "item_name_30": {"id": "item_name_30", "chinese": "镰刀", "english": "Sickle", "fanti": "鐮刀"}},
  "role_db": {"t": {"id": "t", "costExp": 100, "costExp1": 25}, "bare": {"id": "bare", "costExp": 40}},
  "map_db": {"m": {"id": "m", "heroCostExpKey": "costExp"}, "m2": {"id": "m2", "heroCostExpKey": "costExp1"}},
  "tower_up_db": {"t": [{"id": "t", "idx": 0, "price": 20, "cost": 10, "skillId": "a"},
                        {"id": "t", "idx": 1, "price": 30, "cost": 20, "skillId": ""},
                        {"id": "t", "idx": 2, "price": 0, "cost": 5, "skillId": "c"}]},
  "tower_evo_db": {"t": {"id": "t", "evolutions": ["evo0", "evo1"]}}
})";

class TowerLevelRecord : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    QFEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP,
                                           [this](const std::any& t) { tips.push_back(std::any_cast<std::string>(t)); });
  }
  // Starts with the stored record, if any.
  void start(const std::string& record = "") {
    if (!record.empty()) store({{"tower_level_data", record}});
    startManagers<mItem>(kCfg);
    mgrTower::init();
  }
  static Ids skills(const std::string& towerId) {
    Ids out;
    mgrTower::initTowerUp(towerId, [&](const std::string& id) { out.push_back(id); });
    return out;
  }
  static int sickles() { return mItem::Inst->getItemAmount("30"); }

  std::vector<std::string> tips;
};

TEST_F(TowerLevelRecord, ATowerWithoutRecordHasNoLevelNoEvolutionAndTheBasePrice) {
  start();
  EXPECT_EQ(mgrTower::getCurLevel("t"), 0);
  EXPECT_EQ(mgrTower::getEvoIndex("t"), -1);
  EXPECT_EQ(mgrTower::getTowerBuildPrice("t", "m"), 100);
  EXPECT_EQ(skills("t"), Ids{});
  EXPECT_FALSE(mgrTower::isMaxLevel("t"));
  EXPECT_TRUE(mgrTower::isMaxLevel("bare"));
  EXPECT_EQ(mgrTower::getTowerBuildPrice("bare", "m"), 40);
}

TEST_F(TowerLevelRecord, ALevelIsBoughtWithItsPriceAndTooLittleAlertsAndChangesNothing) {
  start();
  mItem::Inst->setItem("30", 25);
  EXPECT_TRUE(mgrTower::lvup("t"));
  EXPECT_EQ(mgrTower::getCurLevel("t"), 1);
  EXPECT_EQ(sickles(), 5);
  EXPECT_EQ(platform::codec::parseJson(saved("tower_level_data")),
            (platform::Json{{"t", {{"level", 1}, {"evoIndex", -1}}}}));
  EXPECT_EQ(tips, Ids{});

  EXPECT_FALSE(mgrTower::lvup("t"));  // 30 needed
  EXPECT_EQ(tips, Ids{"镰刀不足"});
  EXPECT_EQ(mgrTower::getCurLevel("t"), 1);
  EXPECT_EQ(sickles(), 5);
}

TEST_F(TowerLevelRecord, BoughtLevelsLowerThePriceAndGiveTheirSkillsThenTheEvolutions) {
  start(R"({"t": {"level": 2, "evoIndex": 1}})");
  EXPECT_EQ(mgrTower::getTowerBuildPrice("t", "m"), 70);
  EXPECT_TRUE(mgrTower::isMaxLevel("t"));  // one below the three rows
  EXPECT_EQ(skills("t"), (Ids{"a", "evo1"}));
  // A discount past the base price.
  EXPECT_EQ(mgrTower::getTowerBuildPrice("t", "m2"), 0);
}

TEST_F(TowerLevelRecord, AStoredLevelPastTheRowsCountsTheRowsWithOneError) {
  start(R"({"t": {"level": 5, "evoIndex": -1}})");
  mItem::Inst->setItem("30", 100);
  EXPECT_EQ(mgrTower::getTowerBuildPrice("t", "m"), 65);
  EXPECT_EQ(skills("t"), (Ids{"a", "c"}));
  EXPECT_EQ(logs.count("tower [t] has level 5 but tower_up_db holds 3 rows"), 1);
  // No row for the level: nothing to buy, nothing charged.
  EXPECT_FALSE(mgrTower::lvup("t"));
  EXPECT_EQ(sickles(), 100);
  EXPECT_EQ(mgrTower::getCurLevel("t"), 5);
}

TEST_F(TowerLevelRecord, AnEvolutionPastTheListGivesNoSkill) {
  start(R"({"t": {"level": 1, "evoIndex": 2}})");
  EXPECT_EQ(skills("t"), Ids{"a"});
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "tower [t] has no evolution 2"));
}

TEST_F(TowerLevelRecord, ChoosingAnEvolutionOfANewTowerCreatesItAtLevelZero) {
  start();
  mgrTower::setEvoIndex("t", 0);
  EXPECT_EQ(mgrTower::getCurLevel("t"), 0);
  EXPECT_EQ(mgrTower::getEvoIndex("t"), 0);
  EXPECT_EQ(platform::codec::parseJson(saved("tower_level_data")),
            (platform::Json{{"t", {{"level", 0}, {"evoIndex", 0}}}}));
  EXPECT_EQ(skills("t"), Ids{"evo0"});
}

}  // namespace
