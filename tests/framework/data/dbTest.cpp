/*
 * Checks how configuration rows are found after a load, and what callers get when a row, a table
 * or the whole document is absent. Most tests load a small document, clear the log and then
 * compare answers and log lines. Row accessors log a miss and return null, while the containers
 * behind them answer in silence. The tables hang from one shared pointer, db::allDbs, which stays
 * null until a load succeeds, so the last groups of tests start without a document and load their
 * own faulty ones.
 */
#include "framework/data/db.h"

#include <gtest/gtest.h>

#include "framework/data/CfgLoader.h"
#include "tests/framework/data/CfgFixture.h"
#include "tests/support/GameTest.h"

namespace {

using platform::LogLevel;

class DbTables : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(CfgLoader::loadText(cfg_fixture::kSmallDocument));
    // The load logs lines of its own, and several tests expect an empty log.
    logs.clear();
  }
};

TEST_F(DbTables, MissingKeyedRowLogsTheExactLineAndAnswersNull) {
  EXPECT_EQ(db::get_item_db("nope"), nullptr);
  // The column named after "by" differs between tables: id for item_db and subVexKey for sub_vex.
  EXPECT_TRUE(logs.contains(LogLevel::Error, "can't find data in item_db by id [nope]"));
  EXPECT_EQ(db::get_sub_vex("zz"), nullptr);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "can't find data in sub_vex by subVexKey [zz]"));
}

TEST_F(DbTables, FoundRowsLogNothing) {
  auto item = db::get_item_db("2");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->initCount, 100);
  // Positions count from 0, so 2 is the third wave of map 1.
  ASSERT_TRUE(db::get_level_db("1", 2));
  EXPECT_EQ(db::get_level_db("1", 2)->waveId, "103");
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(DbTables, MissesOfPositionedTablesNameThePositionArgument) {
  struct Case {
    // Pointers to different row types have to fit one array; a shared_ptr<void> can hold each and
    // still be compared with null.
    std::shared_ptr<void> row;
    const char* line;
  };
  // The accessors run while this array is built, so all the lines are in the log before the loop
  // starts. The message gives the position and not the key: for ("absent", 2) the key is what is
  // missing, yet the line says idx [2]. The argument's name also varies, with cost for
  // weapon_up_db and index for the plain list.
  const Case cases[] = {
      {db::get_level_db("1", 5), "can't find data in level_db by idx [5]"},
      {db::get_level_db("1", -1), "can't find data in level_db by idx [-1]"},
      {db::get_level_db("absent", 2), "can't find data in level_db by idx [2]"},
      {db::get_weapon_up_db("1", 2), "can't find data in weapon_up_db by cost [2]"},
      {db::get_view_method_call_point_event_db("Panel_b", 0),
       "can't find data in view_method_call_point_event_db by index [0]"},
      {db::get_item_add_sub_statis_db(-1), "can't find data in item_add_sub_statis_db by index [-1]"},
      {db::get_item_add_sub_statis_db(2), "can't find data in item_add_sub_statis_db by index [2]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.row, nullptr) << c.line;
    // Exactly one, so a miss is not reported twice, once for the key and again for the position.
    EXPECT_EQ(logs.count(c.line), 1) << c.line;
  }
}

TEST_F(DbTables, ContainersLookUpWithoutLogging) {
  // Asking the container is the way to test whether a row exists without leaving an error in the
  // log.
  EXPECT_EQ(db::get_item_db_map().get("nope"), nullptr);
  auto waves = db::get_level_db_map().get("1");
  ASSERT_TRUE(waves);
  EXPECT_EQ(waves->size(), 3);
  EXPECT_EQ(waves->get(3), nullptr);
  EXPECT_EQ(waves->get(-1), nullptr);
  EXPECT_EQ(db::get_item_add_sub_statis_db_arr().get(9), nullptr);
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(DbTables, WalkingFollowsTheDocumentsKeyOrder) {
  std::vector<std::string> walked;
  for (const auto& [key, row] : db::get_item_db_map()) walked.push_back(key + "=" + row->name);
  // An order that could not come from sorting: by number it would be 1, 2, 10 and by text 1, 10,
  // 2.
  EXPECT_EQ(walked, (std::vector<std::string>{"10=item_name_10", "2=item_name_2", "1=item_name_1"}));
  EXPECT_EQ(db::get_item_add_sub_statis_db_arr().get(1)->desc, "spend");
}

TEST_F(DbTables, BannerAdRowsAreMergedAfterTheDocumentsAdRows) {
  EXPECT_EQ(db::get_adv_db_map().keys(), (std::vector<std::string>{"revieve", "free_box", "banner_main"}));
  auto merged = db::get_adv_db("banner_main");
  ASSERT_TRUE(merged);
  // The whole row is compared, so a banner column lost in the conversion to an ad row shows up
  // here.
  EXPECT_EQ(platform::codec::toJson(*merged), platform::Json::parse(R"({
    "advName": "banner_main", "advId": "b1", "advType": "banner", "defaultRate": 40,
    "vexKey": "ad_banner_ratios", "vexIndex": 2, "vexCdKey": "cd", "vexCdIndex": 3,
    "vexCountKey": "cnt", "vexCountIndex": 4, "pauseSound": true, "tag": "bm", "desc": "main banner",
    "rewardItemId": 7, "rewardAmount": 3})"));
  // The banner table itself keeps its row.
  EXPECT_TRUE(db::get_adv_banner_int_db("banner_main"));
}

TEST_F(DbTables, RowsAddedLaterComeAfterTheDocumentsRows) {
  auto list = std::make_shared<db_d::level_db_id_arr>();
  list->add(std::make_shared<db_d::level_db>());
  db::get_level_db_map().set("0", list);
  // As text "0" sorts before "1", so its place at the end shows that rows stay in the order they
  // were added.
  EXPECT_EQ(db::get_level_db_map().keys(), (std::vector<std::string>{"1", "0"}));
  EXPECT_TRUE(db::get_level_db("0", 0));
}

TEST_F(DbTables, TablesMissingFromTheDocumentReadAsEmpty) {
  // A table left out of the document is no load error, since the set-up's load succeeded; it has
  // no rows, and a lookup in it logs the usual miss.
  EXPECT_TRUE(db::get_role_db_map().empty());
  EXPECT_EQ(db::get_role_db("1"), nullptr);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "can't find data in role_db by id [1]"));
}

TEST_F(DbTables, KeyedTablesAreFoundByTheirDocumentName) {
  ASSERT_TRUE(db::allDbs);
  // Addresses are compared, because callers must get the table itself and not a copy of it.
  EXPECT_EQ(db::allDbs->findKeyedTable<db_d::item_db>("item_db"), &db::allDbs->item_db);
  EXPECT_EQ(db::allDbs->findKeyedTable<db_d::story3_db>("story3_db"), &db::allDbs->story3_db);
  // The name and the row type have to agree. Either one wrong gives null, which prevents a table
  // from being used as one of another row type.
  EXPECT_EQ(db::allDbs->findKeyedTable<db_d::story3_db>("story4_db"), nullptr);
  EXPECT_EQ(db::allDbs->findKeyedTable<db_d::item_db>("story3_db"), nullptr);
}

class DbBeforeLoading : public testing_support::GameTest {};

TEST_F(DbBeforeLoading, AccessorsAreNullSafe) {
  // The rest of the test means something only while no load has taken place.
  ASSERT_EQ(db::allDbs, nullptr);
  EXPECT_EQ(db::get_item_db("1"), nullptr);
  EXPECT_EQ(db::get_level_db("1", 0), nullptr);
  EXPECT_EQ(db::get_item_add_sub_statis_db(0), nullptr);
  // The containers must answer with an empty table even now, so that a loop over them runs zero
  // times instead of reading through null.
  EXPECT_TRUE(db::get_item_db_map().empty());
  EXPECT_TRUE(db::get_level_db_map().empty());
  EXPECT_TRUE(db::get_item_add_sub_statis_db_arr().empty());
  EXPECT_TRUE(logs.contains(LogLevel::Error, "can't find data in item_db by id [1]"));
}

class DbFaultyRows : public testing_support::GameTest {};

TEST_F(DbFaultyRows, WrongTypedMemberIsLoggedAndKeepsItsDefault) {
  // Holds one fault at each level: a member, a list element, a row within a list and a keyed row.
  // The load still succeeds, because each costs no more than its own value.
  ASSERT_TRUE(CfgLoader::loadText(R"({
    "item_db": {"2": {"id": "2", "initCount": "many", "name": "coin", "sprite": ["atlas", 5]}},
    "level_db": {"1": [{"finishCount": 1}, "broken", {"finishCount": 3}]},
    "role_db": {"1": "not a row", "2": {"id": "2"}}
  })"));
  auto item = db::get_item_db("2");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->initCount, 0);
  EXPECT_EQ(item->name, "coin");
  // The bad second element becomes an empty string instead of vanishing, so later elements of a
  // list would keep their positions.
  EXPECT_EQ(item->sprite, (db_d::Strings{"atlas", ""}));
  EXPECT_TRUE(logs.contains(LogLevel::Error,
                            "configuration: item_db [2] initCount: expected a whole number, found string"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "configuration: item_db [2] sprite[1]: expected a string, found number"));
  // A broken row of a list keeps its position; a broken keyed row is left out.
  ASSERT_TRUE(db::get_level_db("1", 2));
  // Had the broken row been dropped, the row with 3 would have moved from position 2 to 1 and
  // other waves would be read in its place.
  EXPECT_EQ(db::get_level_db("1", 2)->finishCount, 3);
  EXPECT_EQ(db::get_level_db("1", 1)->finishCount, 0);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "configuration: level_db [1][1]: expected a row object, found string"));
  EXPECT_EQ(db::get_role_db_map().keys(), (std::vector<std::string>{"2"}));
}

TEST_F(DbFaultyRows, AdKeyInBothAdTablesKeepsTheAdTablesRow) {
  ASSERT_TRUE(CfgLoader::loadText(R"({
    "adv_db": {"x": {"advName": "x", "defaultRate": 1}},
    "adv_banner_int_db": {"x": {"advName": "x", "defaultRate": 2}, "y": {"advName": "y"}}
  })"));
  // Key x is in both tables with rates 1 and 2; the 1 shows which row won. Key y is free of the
  // clash and is still merged.
  EXPECT_EQ(db::get_adv_db("x")->defaultRate, 1);
  EXPECT_EQ(db::get_adv_db_map().keys(), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "adv_banner_int_db [x]: the key is also a key of adv_db"));
}

TEST_F(DbFaultyRows, TableOfTheWrongShapeFailsTheLoadWithEveryErrorLogged) {
  // The game would open without the table's rows; a wrong member in a row only keeps its default.
  EXPECT_FALSE(CfgLoader::loadText(R"({"item_db": [], "level_db": {"1": {"id": "1"}}, "item_add_sub_statis_db": {}})"));
  // The failed load leaves the pointer null, so no half-filled set of tables can be read.
  EXPECT_FALSE(db::allDbs);
  EXPECT_TRUE(logs.contains(LogLevel::Error, "leaves 3 tables unusable"));
  EXPECT_TRUE(db::get_item_db_map().empty());
  EXPECT_TRUE(db::get_level_db_map().empty());
  EXPECT_TRUE(db::get_item_add_sub_statis_db_arr().empty());
  // One line for each table, so the faults can be mended together and not one per load.
  EXPECT_TRUE(logs.contains(LogLevel::Error, "item_db: expected an object of rows, found array"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "level_db [1]: expected a list of rows, found object"));
  EXPECT_TRUE(logs.contains(LogLevel::Error, "item_add_sub_statis_db: expected a list of rows, found object"));
}

}  // namespace
