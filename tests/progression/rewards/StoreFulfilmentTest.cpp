// Store fulfilment: buy states and store order, what a reported payment or a received pay item
// grants, the goods' extras, and purchases held back until start-up ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "channel/facade/mgrSdk.h"
#include "framework/app/Main.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"
#include "progression/rewards/mgrStore.h"
#include "tests/support/InProcessSdk.h"
#include "tests/support/ProgressionFixture.h"
#include "tests/support/WholeStart.h"

namespace {

using Ids = std::vector<std::string>;

// Goods "1" (unlimited, 100 coins) to "8" as the store ships them, "2" the no-ads goods that can
// be bought once; "9" names an item that does not exist; "10" grants a pay item naming itself.
// Pay item "p2" stands for goods "2".
const char* kCfg = R"({
  "item_db": {"1": {"id": "1"}, "2": {"id": "2"}, "p2": {"id": "p2", "type": 6, "payId": "2"},
              "p10": {"id": "p10", "type": 6, "payId": "10"}},
  "language_db": {"pay_name_6": {"id": "pay_name_6", "chinese": "一箱金币", "english": "Chest of coins", "fanti": "一箱金幣"}},
  "role_db": {"100": {"id": "100", "skillId": "s100", "price": 0},
              "150": {"id": "150", "skillId": "s150", "price": 900, "locked": true},
              "170": {"id": "170", "skillId": "s170", "price": 900}, "cdk_1060": {"id": "cdk_1060", "price": 900}},
  "pay_db": {
    "1": {"id": "1", "order": 4, "payCode": "code_1", "getItemId": "2", "getCount": 100, "statistics": 4001, "maxBuyCount": -1},
    "2": {"id": "2", "order": 1, "payCode": "code_2", "maxBuyCount": 1},
    "3": {"id": "3", "order": 9, "maxBuyCount": 1},
    "4": {"id": "4", "order": 5, "maxBuyCount": -1},
    "5": {"id": "5", "order": 6, "maxBuyCount": -1},
    "6": {"id": "6", "order": 2, "name": "pay_name_6", "getItemId": "1", "getCount": 60, "statistics": 4006, "maxBuyCount": -1},
    "7": {"id": "7", "order": 7, "maxBuyCount": -1},
    "8": {"id": "8", "order": 8, "maxBuyCount": -1},
    "9": {"id": "9", "order": 3, "getItemId": "nope", "getCount": 1, "maxBuyCount": -1},
    "10": {"id": "10", "order": 10, "getItemId": "p10", "getCount": 1, "maxBuyCount": -1}
  }
})";

// Starts the item, ad, role and store managers on kCfg and keeps in `heard`, in arrival order, the
// store's success announcements and the tips shown. Both listeners write to one list, so a test
// can check that the announcement comes before the tip and not merely that both came.
class StoreFulfilment : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    QFEventDispatcher::RegisterCommonEvent(MSG::PAY_GOODS_SUCCESS, [this](const std::any& id) {
      heard.push_back("success " + std::any_cast<std::string>(id));
    });
    QFEventDispatcher::RegisterCommonEvent(BASE_MSG::UI_SHOW_TIP,
                                           [this](const std::any& t) { heard.push_back("tip " + std::any_cast<std::string>(t)); });
  }
  // A saved record has to be in place before the managers start, so that the store begins with
  // those counts. What start-up itself announces or reports is cleared afterwards, so the tests
  // compare just what their own calls cause.
  void start(const std::string& storeRecord = "") {
    if (!storeRecord.empty()) store({{"store_data", storeRecord}});
    startManagers<mItem, mgrAdv, mgrRole, mgrStore>(kCfg);
    heard.clear();
    side.statistics.clear();
  }
  // Sends the payment event at once rather than queueing it. The tests read counts and amounts
  // right after this returns, so fulfilment has to finish inside the dispatch.
  static void reportPaid(const std::string& goodsId) {
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, goodsId);
  }
  static int amount(const std::string& itemId) { return mItem::Inst->getItemAmount(itemId); }

  Ids heard;
};

TEST_F(StoreFulfilment, BoughtOutGoodsAreNotBuyableAndSortAfterBuyableGoods) {
  // "old" was dropped from the table but stays in the record.
  start(R"({"2": {"goodsId": "2", "curBuyCount": 1}, "old": {"goodsId": "old", "curBuyCount": 2}})");
  EXPECT_FALSE(mgrStore::getGoodsBuyState("2"));
  EXPECT_TRUE(mgrStore::getGoodsBuyState("3"));
  EXPECT_TRUE(mgrStore::getGoodsBuyState("1"));
  // A recorded count alone does not make goods buyable: "old" has no table row and so no purchase
  // limit to compare with.
  EXPECT_FALSE(mgrStore::getGoodsBuyState("old"));
  EXPECT_TRUE(mgrStore::isPaid("2"));
  EXPECT_FALSE(mgrStore::isPaid("1"));
  // Buyable goods come first by their `order` column: "6" (2), "9" (3), "1" (4) and so on to "10"
  // (10). Goods "2" have the lowest order, 1, but are bought out at 1 of 1, so they fall behind.
  // "old", which has no row, comes last.
  const Ids order = {"6", "9", "1", "4", "5", "7", "8", "3", "10", "2", "old"};
  EXPECT_EQ(mgrStore::getKeyList(), order);
  EXPECT_EQ(mgrStore::keyList, order);
  // A negative result puts the first goods earlier. By `order` alone "3" (9) would follow "2" (1),
  // so this shows that the buy state is compared before the order.
  EXPECT_LT(mgrStore::sort_state("3", "2"), 0);
  EXPECT_EQ(mgrStore::getGoodsInfo("old")->curBuyCount, 2);
  EXPECT_FALSE(mgrStore::getGoodsInfo(""));
  EXPECT_FALSE(mgrStore::getGoodsInfo("nope"));
}

TEST_F(StoreFulfilment, AReportedPaymentCountsGrantsTheItemAndCoinsThenAnnouncesAndTips) {
  start();
  reportPaid("6");
  EXPECT_EQ(mgrStore::getBuyCount("6"), 1);
  EXPECT_EQ(platform::codec::parseJson(saved("store_data"))["6"]["curBuyCount"], 1);
  EXPECT_EQ(amount("1"), 60);
  // The row of goods "6" grants just 60 of item "1". The 10000 coins are an extra tied to these
  // goods, and they raise no reward popup, which is why one popup is expected below.
  EXPECT_EQ(amount("2"), 10000);
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "1");
  EXPECT_EQ(side.rewardPopups[0].count, 60);
  EXPECT_EQ(side.rewardPopups[0].reason, showItemType::ONLY_SHOW);
  // The tip takes the goods' name through language_db: `name` is "pay_name_6", whose Chinese text
  // is shown.
  EXPECT_EQ(heard, (Ids{"success 6", "tip Buy 一箱金币 Success!"}));
  // The parts are the row's `statistics` value, the goods id and the step. Step 2 is reported on
  // fulfilment; buyGoods reports step 1.
  EXPECT_EQ(side.statistics, (Ids{"buy 4006 6 2"}));
}

TEST_F(StoreFulfilment, ReceivingAPayItemForTheNoAdsGoodsSwitchesAdsOffAndRestoresTheAllowance) {
  start();
  // The allowance is set to 0 first, so the full value checked below must come from the purchase
  // and cannot be left over from start-up.
  mgrAdv::resetMaxFreeAdvCount(0);
  // No payment is reported here. "p2" is of type 6 with payId "2", so receiving it counts as
  // buying goods "2".
  mItem::Inst->addItem("p2", 1, -1);
  EXPECT_EQ(mgrStore::getBuyCount("2"), 1);
  EXPECT_TRUE(mgrAdv::isNoBannerAndInst());
  EXPECT_EQ(saved("no_banner_inst"), "1");
  EXPECT_EQ(mgrAdv::maxFreeAdvCount(), db::vex_db::free_adv_count);
  EXPECT_EQ(mgrAdv::freeAdvCount(), db::vex_db::free_adv_count);
  // Goods "2" have no `name` in the table, which leaves the two spaces in the tip.
  EXPECT_EQ(heard, (Ids{"success 2", "tip Buy  Success!"}));

  // Giving the item up is not another purchase.
  mItem::Inst->subItem("p2", 1, -1);
  EXPECT_EQ(mgrStore::getBuyCount("2"), 1);
}

TEST_F(StoreFulfilment, GoodsExtrasOwnRolesAndAddCoins) {
  struct Case {
    const char* goods;
    Ids owned;
    int coins;
  } cases[] = {{"4", {"150", "170"}, 1000}, {"5", {"cdk_1060"}, 3000}, {"7", {}, 40000},
               {"3", {}, 0}, {"9", {}, 0}, {"8", {}, 0}};
  // The test framework has already run SetUp, so each round first undoes the previous one. Without
  // the restart, coins and roles would carry over: "5" would show 4000 coins, 1000 of them from
  // "4". The last SetUp is matched by the framework's own TearDown.
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    start();
    // Role "150" starts locked in each round, which gives the unlock check after the loop its
    // meaning.
    ASSERT_FALSE(mgrRole::isRoleUnlock("150")) << c.goods;
    reportPaid(c.goods);
    EXPECT_EQ(mgrStore::getBuyCount(c.goods), 1) << c.goods;
    EXPECT_EQ(amount("2"), c.coins) << c.goods;
    Ids owned;
    // Roles are collected in this fixed order, so the `owned` lists in the table have to follow
    // it.
    for (const char* role : {"150", "170", "cdk_1060"})
      if (mgrRole::isRoleGetted(role)) owned.push_back(role);
    EXPECT_EQ(owned, c.owned) << c.goods;
    EXPECT_TRUE(side.rewardPopups.empty()) << c.goods;  // "9"'s item does not exist
    EXPECT_EQ(heard.front(), std::string("success ") + c.goods);
  }
  // "8", the last case, clears every lock; owning stays with the roles' own record.
  EXPECT_TRUE(mgrRole::isRoleUnlock("150"));
}

TEST_F(StoreFulfilment, ReportsForGoodsOutsideTheStoreAreDropped) {
  start();
  reportPaid("99");
  reportPaid("");
  EXPECT_EQ(mgrStore::getBuyCount("99"), 0);
  EXPECT_FALSE(mgrStore::getGoodsInfo("99"));
  EXPECT_EQ(heard, Ids{});
  EXPECT_EQ(logs.count("goods [99] are not in the store"), 1);
}

// Goods "10" grant "p10", and receiving "p10" counts as buying goods "10", which would grant "p10"
// again without end. The inner fulfilment is refused with a log line, so one report leaves a count
// of 1 and one "p10".
TEST_F(StoreFulfilment, GoodsGrantingTheirOwnPayItemAreFulfilledOnce) {
  start();
  reportPaid("10");
  EXPECT_EQ(mgrStore::getBuyCount("10"), 1);
  EXPECT_EQ(amount("p10"), 1);
  EXPECT_EQ(logs.count("goods [10] fulfilled again from inside their own fulfilment"), 1);
  EXPECT_EQ(heard.front(), "success 10");
  // A later pay item of the same goods is a purchase of its own.
  mItem::Inst->addItem("p10", 1, -1);
  // The refusal lasts only while the outer fulfilment runs, so this separate "p10" is counted and
  // raises the count from 1 to 2.
  EXPECT_EQ(mgrStore::getBuyCount("10"), 2);
}

TEST_F(StoreFulfilment, BuyingAsksTheChannelWithTheRowsCodeAndReportsTheStep) {
  start();
  Ids asked;
  // Replacing the channel's pay function records the requests and completes no payment, so no
  // purchase may be counted.
  mgrStore::channel.openPay = [&](const std::string& code, const std::string& goods) {
    asked.push_back(code + " " + goods);
  };
  mgrStore::buyGoods("1", "");
  // A non-empty second argument takes the place of the row's payCode: "promo" is asked for instead
  // of "code_1".
  mgrStore::buyGoods("1", "promo");
  // Goods "2" have no `statistics` value, so the channel is asked but no step is reported. That is
  // why three requests go with two statistics entries.
  mgrStore::buyGoods("2", "");
  mgrStore::buyGoods("nope", "");
  EXPECT_EQ(asked, (Ids{"code_1 1", "promo 1", "code_2 2"}));
  EXPECT_EQ(side.statistics, (Ids{"buy 4001 1 1", "buy 4001 1 1"}));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "goods [nope] have no pay_db row"));
  EXPECT_EQ(mgrStore::getBuyCount("1"), 0);  // counted only when the channel reports success
}

// ---- whole starts from the project's asset tree

class StoreFulfilmentAtStart : public testing_support::WholeStartTest {
 protected:
  void SetUp() override {
    WholeStartTest::SetUp();
    QFEventDispatcher::RegisterCommonEvent(MSG::PAY_GOODS_SUCCESS, [this](const std::any&) { ++successes; });
  }
  static platform::GameObject* entry() { return platform::GameObject::find(Main::kEntryObjectName); }

  int successes = 0;
};

TEST_F(StoreFulfilmentAtStart, APurchaseReportedDuringStartUpIsFulfilledOnceAfterTheSplash) {
  createEntry();
  // Stops in the part of start-up where the SDK manager exists and the store does not yet, which
  // the next assertion confirms. A report arriving now has nobody to fulfil it and must be kept.
  ASSERT_TRUE(platform::Frame::runUntil([] { return entry() && entry()->getComponent<mgrSdk>(); }, 600));
  ASSERT_FALSE(entry()->getComponent<mgrStore>());
  // The goods are named by `userData`, here "1", and the count is later found under that id, not
  // under the `payId`.
  sdk->sendToGame(R"({"cmd":"/c/prePayResult","data":{"code":1,"userData":"1","msg":"","payId":"coin_pack_1"}})");
  runFrames(2);
  EXPECT_EQ(successes, 0);

  runToMainMenu();
  // Once the main menu is reached the kept report has been fulfilled exactly once, in memory and
  // in the saved record.
  EXPECT_EQ(mgrStore::getBuyCount("1"), 1);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(platform::codec::parseJson(FileRecord::getData(mgrStore::kSaveKey).value_or("{}"))["1"]["curBuyCount"], 1);
}

// ---- a purchase on the in-process SDK's demo channel, as the game runs on this machine

class StoreFulfilmentOnTheDemoChannel : public testing_support::InProcessSdkTest {
 protected:
  void SetUp() override {
    InProcessSdkTest::SetUp();
    start<mItem, mgrStore>();
    QFEventDispatcher::RegisterCommonEvent(MSG::PAY_GOODS_SUCCESS, [this](const std::any&) { ++successes; });
  }

  int successes = 0;
};

TEST_F(StoreFulfilmentOnTheDemoChannel, ABuyIsCountedOnceAndTheWaitGoes) {
  // The starting amount is read rather than assumed to be 0, and the purchase is checked as a
  // difference.
  const int coins = mItem::Inst->getItemAmount("2");
  mgrStore::buyGoods("1", "");
  ASSERT_TRUE(testing_support::runFramesUntil([this] { return successes > 0; }));
  // Further frames after the first success give a repeated fulfilment time to show up in the
  // counter.
  runFrames(30);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(mgrStore::getBuyCount("1"), 1);
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + db::get_pay_db("1")->getCount);
  // The wait raised for the payment must be gone from the director, or the player would stay
  // blocked after a successful purchase.
  EXPECT_EQ(Director::waitRouters().count(std::string(MSG::WAIT_PAY_GOODS_RESULT)), 0u);
}

}  // namespace
