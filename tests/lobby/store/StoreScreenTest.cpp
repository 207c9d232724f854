// The store: the goods of the price reply in its order with its prices, listing statistics,
// buy states that follow purchases while the screen is open, and the confirmation before a
// purchase starts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/PanelDialog.h"
#include "lobby/store/CustomStoreItem.h"
#include "lobby/store/Panel_Store.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "tests/lobby/StoreScreensFixture.h"

namespace {

using lobby_test::StoreScreensTest;
using Strings = std::vector<std::string>;

// Goods "1" unlimited, "2" once, "3" without a configured price or statistics.
const char* kPayDb = R"({"pay_db": {
  "1": {"id": "1", "icon": "ui://icon/pay_1", "name": "pay_name_1", "payCode": "coin_pack_1", "getItemId": "2",
        "getCount": 1000, "statistics": 4001, "price": "6.00", "maxBuyCount": -1, "cost": "pay_cost", "buy": "pay_buy"},
  "2": {"id": "2", "icon": "ui://icon/pay_2", "name": "pay_name_2", "desc2": "pay_desc_2", "payCode": "no_ads_pack",
        "getItemId": "1", "getCount": 60, "statistics": 4002, "price": "12.00", "maxBuyCount": 1, "cost": "pay_cost",
        "buy": "pay_buy"},
  "3": {"id": "3", "name": "pay_name_1", "payCode": "code_3", "getItemId": "2", "getCount": 1, "statistics": 0,
        "price": "", "maxBuyCount": -1, "cost": "pay_cost", "buy": "pay_buy"}
}})";

class StoreScreen : public StoreScreensTest {
 protected:
  void SetUp() override {
    StoreScreensTest::SetUp();
    start(platform::codec::parseJson(kPayDb));
  }
  std::shared_ptr<Panel_Store> openStore() {
    auto panel = open<Panel_Store>();
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  // The price reply with code 1 and these entries (a JSON object text).
  void replyPrices(const std::string& payInfo) {
    answer(R"({"cmd":"/c/getDynamicPayInfoResult","data":{"code":1,"msg":"","payInfo":)" + payInfo + "}}");
  }
  void replyPaid(const std::string& goodsId) {
    answer(R"({"cmd":"/c/payResult","data":{"code":1,"userData":")" + goodsId + R"("}})");
  }
  static CustomStoreItem* item(Panel_Store& store, int i) { return row<CustomStoreItem>(store.listGoods, i); }
  // Confirms or declines the open dialog.
  void answerDialog(bool yes) {
    auto dialog = Director::findPanel<PanelDialog>();
    ASSERT_NE(dialog, nullptr);
    runFrames(60);
    ASSERT_NO_FATAL_FAILURE(press(yes ? dialog->button_yes : dialog->button_no));
  }
  std::vector<std::string> buyStatistics() const { return sentStatistics("buyAction"); }
};

TEST_F(StoreScreen, EmptyReplyListsNothingAndSendsNoStatistics) {
  auto store = openStore();
  ASSERT_EQ(sdk->requestsOf("/c/getDynamicPayInfo").size(), 1u);
  replyPrices("{}");
  EXPECT_EQ(store->listGoods->numItems(), 0);
  EXPECT_TRUE(store->payKeyList.empty());
  EXPECT_TRUE(buyStatistics().empty());
}

TEST_F(StoreScreen, GoodsAreListedInReplyOrderWithTheChannelsPrice) {
  auto store = openStore();
  replyPrices(R"({"2": {"displayPrice": "¥12", "payCode": "sdk_2"}, "1": {"displayPrice": "¥6"}})");
  ASSERT_EQ(store->listGoods->numItems(), 2);
  EXPECT_EQ(store->payKeyList, (Strings{"2", "1"}));
  EXPECT_EQ(item(*store, 0)->textName->text(), lang("pay_name_2"));
  EXPECT_EQ(item(*store, 0)->textDesc->text(), lang("pay_desc_2"));
  EXPECT_EQ(item(*store, 0)->buttonBuy->title(), "¥12");
  EXPECT_EQ(item(*store, 0)->payCode, "sdk_2");
  EXPECT_EQ(item(*store, 1)->textName->text(), lang("pay_name_1"));
  EXPECT_EQ(item(*store, 1)->buttonBuy->title(), "¥6");
  EXPECT_EQ(item(*store, 1)->payCode, std::nullopt);
  EXPECT_EQ(buyStatistics(), (Strings{"buyAction-4002-2-0-0", "buyAction-4001-1-0-0"}));
}

TEST_F(StoreScreen, GoodsBoughtOnceTurnSoldOutWhileTheStoreIsOpen) {
  auto store = openStore();
  replyPrices(R"({"2": {"displayPrice": "¥12", "payCode": "sdk_2"}})");
  CustomStoreItem* goods = item(*store, 0);
  EXPECT_EQ(page(goods, 0), 0);
  ASSERT_NO_FATAL_FAILURE(press(goods->buttonBuy));
  auto dialog = Director::findPanel<PanelDialog>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->ctx, nullptr);
  EXPECT_EQ(dialog->ctx->title, "Buy");
  EXPECT_EQ(dialog->ctx->desc, lang("pay_cost") + "¥12" + lang("pay_buy") + lang("pay_name_2"));
  ASSERT_NO_FATAL_FAILURE(answerDialog(true));
  auto pays = sdk->requestsOf("/c/openPay");
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0]["data"]["payId"], "sdk_2");
  EXPECT_EQ(pays[0]["data"]["userData"], "2");

  replyPaid("2");
  EXPECT_EQ(mgrStore::getBuyCount("2"), 1);
  EXPECT_EQ(page(goods, 0), 1);
  EXPECT_FALSE(goods->canBuy);
  // A sold-out row asks nothing.
  ASSERT_NO_FATAL_FAILURE(press(goods->buttonBuy));
  EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
}

TEST_F(StoreScreen, UnlimitedGoodsStayBuyableAndPayWithTheirOwnCode) {
  auto store = openStore();
  replyPrices(R"({"1": {"displayPrice": "¥6"}})");
  for (int i = 0; i < 3; ++i) {
    ASSERT_NO_FATAL_FAILURE(press(item(*store, 0)->buttonBuy));
    ASSERT_NO_FATAL_FAILURE(answerDialog(true));
    replyPaid("1");
  }
  EXPECT_EQ(mgrStore::getBuyCount("1"), 3);
  EXPECT_EQ(page(item(*store, 0), 0), 0);
  auto pays = sdk->requestsOf("/c/openPay");
  ASSERT_EQ(pays.size(), 3u);
  EXPECT_EQ(pays[2]["data"]["payId"], "coin_pack_1");
}

TEST_F(StoreScreen, GoodsWithoutConfiguredPriceKeepTheButtonsTitle) {
  auto store = openStore();
  replyPrices(R"({"3": {"displayPrice": "¥1"}})");
  EXPECT_EQ(item(*store, 0)->buttonBuy->title(), "购买");
  EXPECT_EQ(item(*store, 0)->sdkPrice, "¥1");
  // No statistics number: not listed in the statistics.
  EXPECT_TRUE(buyStatistics().empty());
}

TEST_F(StoreScreen, DecliningTheDialogSendsNothing) {
  auto store = openStore();
  replyPrices(R"({"2": {"displayPrice": "¥12"}})");
  ASSERT_NO_FATAL_FAILURE(press(item(*store, 0)->buttonBuy));
  ASSERT_NO_FATAL_FAILURE(answerDialog(false));
  EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
  EXPECT_TRUE(sdk->requestsOf("/c/openPay").empty());
  EXPECT_EQ(buyStatistics(), (Strings{"buyAction-4002-2-0-0"}));
  EXPECT_TRUE(side.statistics.empty());
}

TEST_F(StoreScreen, EachOpeningAsksForPricesAgain) {
  auto first = openStore();
  replyPrices(R"({"2": {"displayPrice": "¥12"}})");
  first->close(true);
  runFrames(2);
  auto second = openStore();
  EXPECT_EQ(sdk->requestsOf("/c/getDynamicPayInfo").size(), 2u);
  replyPrices(R"({"2": {"displayPrice": "¥12"}})");
  EXPECT_EQ(buyStatistics(), (Strings{"buyAction-4002-2-0-0", "buyAction-4002-2-0-0"}));
  EXPECT_EQ(second->listGoods->numItems(), 1);
}

TEST_F(StoreScreen, GoodsMissingFromTheTableAreLoggedAndLeftUnfilled) {
  auto store = openStore();
  replyPrices(R"({"9": {"displayPrice": "¥9"}, "1": {"displayPrice": "¥6"}})");
  ASSERT_EQ(store->listGoods->numItems(), 2);
  EXPECT_TRUE(logs.contains("商品id不存在9"));
  EXPECT_EQ(item(*store, 0)->payDb, nullptr);
  EXPECT_EQ(item(*store, 1)->textName->text(), lang("pay_name_1"));
}

TEST_F(StoreScreen, FailedPriceReplyLeavesTheStoreEmpty) {
  auto store = openStore();
  answer(R"({"cmd":"/c/getDynamicPayInfoResult","data":{"code":0,"msg":"no network","payInfo":{"1":{}}}})");
  EXPECT_EQ(store->listGoods->numItems(), 0);
  EXPECT_EQ(tips, (Strings{"no network"}));
}

}  // namespace
