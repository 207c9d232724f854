/*
 * Starts the inventory and its refilling items against a stored record and checks what they seed,
 * keep, add, save and report. A test first writes the record it wants, if any, and then calls
 * start, which reads the record and the configuration before it creates the two components. After
 * that the tests work through the components' Inst pointers and read results from memory, the
 * saved record or the captured requests.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/Tools.h"
#include "framework/data/vex_db.h"
#include "platform/core/Frame.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mAutoIncreaseItem.h"
#include "progression/inventory/mItem.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;

namespace {

class InventoryStart : public testing_support::ManagerTest {
 protected:
  // The record has to be stored before this call. The record and the tables are loaded first
  // because the components work from them, and one frame is run so that their start-up is done on
  // return.
  void start() {
    initRecord();
    loadCfg();
    auto main = GameObject::create("Main");
    main->addComponent<mItem>();
    main->addComponent<mAutoIncreaseItem>();
    runFrames(1);
  }
  void storeRecord(const std::string& key, const std::string& value) {
    // Replaces the whole file with the header fields and this one key, so a second call would drop
    // the first key. A test that needs several keys writes the file itself.
    sdk->files["record_proj38"] = platform::codec::dumpJson(
        platform::Json{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}, {key, value}});
  }
  static constexpr int64_t kDay = 86400;
  static int64_t nowSec() { return Tools::nowSecond(); }
};

TEST_F(InventoryStart, AFreshRecordSeedsEveryItemWithItsInitialCountAndSavesIt) {
  start();
  auto stored = platform::codec::parseJson(saved("items_data"));
  EXPECT_EQ(stored["1"]["amount"], 10);
  EXPECT_EQ(stored["2"]["amount"], 100);
  EXPECT_EQ(stored["15"]["amount"], 0);
  EXPECT_EQ(stored["2"]["bRepeated"], false);
  // A first start stamps every refilling item with now and adds nothing.
  EXPECT_EQ(mAutoIncreaseItem::Inst->m_data.at("3").time, nowSec());
  EXPECT_EQ(mItem::Inst->m_data.at("3").amount, 2);
  EXPECT_EQ(saved("auto_time_data"), std::to_string(nowSec()));
}

TEST_F(InventoryStart, AnUnreadableInventoryIsLoggedAndSeededAfresh) {
  storeRecord("items_data", "{broken");
  start();
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mItem.loadRecord error:"));
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 100);
}

TEST_F(InventoryStart, StoredAmountsWinAndOnlyNewItemsAreSeeded) {
  storeRecord("items_data", R"({"2": {"amount": 7, "bRepeated": false}})");
  start();
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 7);
  // Item 1 is missing from the stored inventory and so gets its initial 10, while item 2 keeps its
  // 7.
  EXPECT_EQ(mItem::Inst->getItemAmount("1"), 10);
}

TEST_F(InventoryStart, TheFirstStartOfANewDayFillsDailyItemsToTheirCap) {
  int64_t yesterday = nowSec() - kDay;
  // The item's own stamp is now, so no refill step has elapsed; the rise from 1 to 5 can come only
  // from the change of day.
  sdk->files["record_proj38"] = platform::codec::dumpJson(platform::Json{
      {"__age__", "1"}, {"__version__", "2"}, {"__files__", ""},
      {"items_data", R"({"3": {"amount": 1, "bRepeated": false}})"},
      {"auto_time_data", std::to_string(yesterday)},
      {"aotu_increase_data", R"({"3": {"time": )" + std::to_string(nowSec()) + R"(, "added": 0}})"}});
  std::vector<int> changes;
  QFEventDispatcher::RegisterCommonEvent(MSG::ITEM_CHANGE, [&](const std::any& e) {
    auto ev = std::any_cast<std::shared_ptr<ItemChangeEvent>>(e);
    // Packs count and reason into one number, so a single comparison checks both: 4 added, times
    // 100, plus the reason.
    if (ev->itemId == "3") changes.push_back(ev->changeCount * 100 + ev->reason);
  });
  // The listener is registered before this because the daily fill happens during start.
  start();
  EXPECT_EQ(mItem::Inst->m_data.at("3").amount, 5);
  EXPECT_EQ(changes, std::vector<int>{4 * 100 + ITEM_CHANGE_REASON::AUTO_INCREASE});
  auto stats = sdk->requestsOf("/c/postBulkstat");
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_NE(stats[0]["data"].dump().find(R"(["coinChange","3","1","4","5","0"])"), std::string::npos)
      << stats[0].dump();
  EXPECT_EQ(mAutoIncreaseItem::Inst->autoDayTime, nowSec());
}

TEST_F(InventoryStart, AdditionsOfAReasonWithoutAReportingRowSendNoStatistics) {
  start();
  mItem::Inst->addItem("2", 5, -1);
  mItem::Inst->addItem("2", 5, 0);   // its row reports removals only
  mItem::Inst->addItem("2", 5, 40);  // past the table
  mItem::Inst->addItem("2", 0, 5);   // nothing to add
  mItem::Inst->addItem("nope", 5, 5);
  EXPECT_TRUE(sdk->requestsOf("/c/postBulkstat").empty());
  // The initial 100 plus three additions of 5: a missing statistic does not stop the addition
  // itself.
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), 115);
  EXPECT_EQ(mItem::Inst->m_data.count("nope"), 0u);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "no item_db row for [nope]"));
}

TEST_F(InventoryStart, ElapsedStepsAreCreditedWhenAnAmountIsReadAndPartialStepsCarryOver) {
  start();
  // The example of the design: step 600 s, one per step, cap 5, held 2, stamp 1500 s ago.
  mAutoIncreaseItem::Inst->m_data.at("3").time = nowSec() - 1500;
  // 1500 s holds two whole steps of 600 s, so 2 + 2 = 4, still under the cap of 5. The stamp moves
  // on by 1200 s only, which leaves 300 s towards the next step.
  EXPECT_EQ(mItem::Inst->getItemAmount("3"), 4);
  EXPECT_EQ(mAutoIncreaseItem::Inst->m_data.at("3").time, nowSec() - 300);
  // A cap taken from another item follows that item's amount.
  EXPECT_EQ(mAutoIncreaseItem::Inst->getMaxCount("15"), 100);
  EXPECT_EQ(mAutoIncreaseItem::Inst->getMaxCount("1"), INT32_MAX);  // no refill row
}

}  // namespace
