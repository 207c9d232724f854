// The inventory's changes and queries: what is stored, announced and reported per change.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// Coins "2" (100 at start) sell nothing; "50" (type 7) sells for 3 coins each; "60" is of type 7
// too. Reason 0 reports additions, reason 1 removals; there is no row for reason 2 or above.
const char* kCfg = R"({
  "item_db": {
    "1": {"id": "1", "type": 1, "initCount": 10},
    "2": {"id": "2", "type": 1, "initCount": 100},
    "50": {"id": "50", "type": 7, "initCount": 4, "sellItemId": "2", "sellPrice": 3},
    "60": {"id": "60", "type": 7}
  },
  "item_add_sub_statis_db": [{"index": 0, "bAddItem": true}, {"index": 1, "bAddItem": false}]
})";

// A copy of one "ITEM_CHANGE" (the event itself goes back to the pool).
struct Change {
  std::string itemId;
  // `changeCount` is signed and equals `count` minus `lastCount`: going from 100 to 40 gives -60.
  int count, lastCount, changeCount, reason;
  bool hasRow;
};

// Each ITEM_CHANGE is collected in `changes`, so a test can check how many events a call sent as
// well as what they carried.
class ItemInventory : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    startManagers<mItem>(kCfg);
    // Registered after the managers have started, so `changes` holds nothing from the start-up and
    // begins empty in each test.
    QFEventDispatcher::RegisterCommonEvent(MSG::ITEM_CHANGE, [this](const std::any& data) {
      const auto& e = *std::any_cast<std::shared_ptr<ItemChangeEvent>>(data);
      changes.push_back({e.itemId, e.count, e.lastCount, e.changeCount, e.reason, e.itemDb != nullptr});
    });
  }
  static mItem& bag() { return *mItem::Inst; }
  // Reads the saved record instead of the manager's memory, which proves that a change was also
  // written.
  static int stored(const std::string& id) {
    return platform::codec::parseJson(saved("items_data"))[id]["amount"].get<int>();
  }

  std::vector<Change> changes;
};

// A negative addition is not a removal: it returns 0 and leaves the amount alone. Removing 0
// succeeds, while asking for 101 of 100 is refused as a whole and takes nothing.
TEST_F(ItemInventory, NothingToAddOrRemoveChangesAndSendsNothing) {
  EXPECT_EQ(bag().addItem("2", 0, 0), 0);
  EXPECT_EQ(bag().addItem("2", -5, 0), 0);
  EXPECT_TRUE(bag().subItem("2", 0, 1));
  EXPECT_FALSE(bag().subItem("", 5, 1));
  EXPECT_FALSE(bag().subItem("2", 101, 1));
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(side.statistics.empty());
  EXPECT_EQ(bag().getItemAmount("2"), 100);
}

// The entry stays in the record with amount 0 instead of being erased, so ownership depends on the
// amount and not on the entry's presence. The second removal fails and sends no further event.
TEST_F(ItemInventory, RemovingEverythingLeavesZeroSavedAndAnnouncesTheRemoval) {
  EXPECT_TRUE(bag().subItem("2", 100, -1));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].count, 0);
  EXPECT_EQ(changes[0].lastCount, 100);
  EXPECT_EQ(changes[0].changeCount, -100);
  EXPECT_EQ(changes[0].reason, -1);
  EXPECT_EQ(stored("2"), 0);
  EXPECT_FALSE(bag().isOwned("2"));
  EXPECT_FALSE(bag().subItem("2", 1, -1));
  EXPECT_EQ(changes.size(), 1u);
}

// Each case adds 5 and takes 5 away again, so the amount is back at 100 for the next one. Reasons
// -1 and 2 lie just outside the two rows and must report nothing.
TEST_F(ItemInventory, EachReasonsRowReportsOneDirectionOnly) {
  struct Case {
    int reason;
    std::vector<std::string> expected;
  } cases[] = {
      {0, {"add 2 5 0"}},  // reports additions only
      {1, {"sub 2 5 1"}},  // reports removals only
      {-1, {}},
      {2, {}},  // past the table
  };
  for (const auto& c : cases) {
    side.statistics.clear();
    bag().addItem("2", 5, c.reason);
    bag().subItem("2", 5, c.reason);
    EXPECT_EQ(side.statistics, c.expected) << c.reason;
  }
}

TEST_F(ItemInventory, AnUnknownItemIsRefusedWithOneErrorAndRemovalNeedsNoRow) {
  EXPECT_EQ(bag().addItem("nope", 5, 0), 0);
  EXPECT_EQ(bag().m_data.count("nope"), 0u);
  EXPECT_TRUE(changes.empty());
  int errors = 0;
  // Counts all error lines, because `contains` alone would not notice the same error logged twice.
  for (const auto& line : logs.lines()) errors += line.level == platform::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "mItem.addItem: no item_db row for [nope]"));

  // An entry whose row left the configuration can still be spent.
  bag().m_data["old"] = RecoreItemInfo{3, false};
  EXPECT_TRUE(bag().subItem("old", 2, -1));
  ASSERT_EQ(changes.size(), 1u);
  // The event is sent with a null `itemDb` here, so listeners cannot rely on the row being
  // present.
  EXPECT_FALSE(changes[0].hasRow);
  EXPECT_EQ(bag().getItemAmount("old"), 1);
}

// Adding 5 to INT32_MAX - 1 stores INT32_MAX, and the event reports the 1 that was really added,
// not the 5 requested.
TEST_F(ItemInventory, AmountsStopAtTheTopOfTheRangeInsteadOfWrapping) {
  bag().setItem("1", INT32_MAX - 1);
  // setItem sends an event of its own, which would otherwise be counted with the one from addItem.
  changes.clear();
  bag().addItem("1", 5, -1);
  EXPECT_EQ(bag().getItemAmount("1"), INT32_MAX);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].changeCount, 1);
  // A sale worth more than the range pays the most there is.
  bag().setItem("50", INT32_MAX);
  // The coins start from 0 so that the final amount is the payment alone: INT32_MAX * 3 does not
  // fit and is cut to INT32_MAX.
  bag().setItem("2", 0);
  bag().sellItem("50", 0);
  EXPECT_EQ(bag().getItemAmount("50"), 0);
  EXPECT_EQ(bag().getItemAmount("2"), INT32_MAX);
}

// Starting from 4 items and 100 coins, selling 3 pays 3 * 3 = 9, which makes 109. Selling 5 of the
// remaining 1 is refused whole. A count of 0 means all that is held, so the last one pays 3 more,
// making 112.
TEST_F(ItemInventory, SellingRemovesThenPaysTheSellItem) {
  bag().sellItem("50", 3);
  EXPECT_EQ(bag().getItemAmount("50"), 1);
  EXPECT_EQ(bag().getItemAmount("2"), 109);
  bag().sellItem("50", 5);  // more than held: nothing happens
  EXPECT_EQ(bag().getItemAmount("2"), 109);
  bag().sellItem("50", 0);  // everything held
  EXPECT_EQ(bag().getItemAmount("50"), 0);
  EXPECT_EQ(bag().getItemAmount("2"), 112);
  bag().sellItem("1", 4);  // no sell item: just removed
  EXPECT_EQ(bag().getItemAmount("1"), 6);
  EXPECT_EQ(bag().getItemAmount("2"), 112);
}

// Only the first call counts: the same amount, a negative amount and an empty id each leave the
// item as it is and send no event.
TEST_F(ItemInventory, SettingStoresTheAmountWithItsOwnEventAndNoStatistics) {
  bag().setItem("2", 40);
  bag().setItem("2", 40);  // the amount held
  bag().setItem("2", -1);
  bag().setItem("", 5);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].count, 40);
  EXPECT_EQ(changes[0].lastCount, 100);
  EXPECT_EQ(changes[0].changeCount, -60);
  EXPECT_EQ(changes[0].reason, 0);
  EXPECT_TRUE(side.statistics.empty());
  EXPECT_EQ(stored("2"), 40);
}

// The type queries on the bag skip "60", which is held at 0, while getAllItem lists it from the
// configuration. getItemCountByType counts ids and not units: it gives 1 although 4 of "50" are
// held. getAllItemInBag does include the entry at 0, hence 4.
TEST_F(ItemInventory, QueriesByAmountAndType) {
  EXPECT_TRUE(bag().enoughItem("2", 100));
  EXPECT_FALSE(bag().enoughItem("2", 101));
  EXPECT_TRUE(bag().enoughItem("60", 0));
  EXPECT_TRUE(bag().isOwned("50"));
  EXPECT_FALSE(bag().isOwned("60"));
  EXPECT_EQ(bag().getItemByType(7), std::vector<std::string>{"50"});
  EXPECT_EQ(bag().getItemCountByType(7), 1);
  EXPECT_EQ(mItem::getAllItem(7), (std::vector<std::string>{"50", "60"}));
  EXPECT_EQ(bag().getAllItemInBag().size(), 4u);
  EXPECT_FALSE(bag().isItemRepeated("2"));
  // useItem leaves the amount unchanged for this item, so calling it does not spend anything here.
  bag().useItem("2", 5);
  EXPECT_EQ(bag().getItemAmount("2"), 100);
}

}  // namespace
