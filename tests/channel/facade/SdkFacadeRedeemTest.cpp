// Gift codes through the facade: the request, and every kind of answer the channel or the
// gift-code service gives, with the inventory, the tips and the message they lead to.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "framework/core/IEventListener.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ItemInfo.h"
#include "progression/inventory/mItem.h"
#include "tests/support/ProgressionFixture.h"

namespace {

using platform::Json;

// Coins "2" (100 at start) and forge stones "13" (none); reason 6 (gift codes) is counted.
const char* kCfg = R"({
  "item_db": {
    "2": {"id": "2", "type": 1, "initCount": 100},
    "13": {"id": "13", "type": 1}
  },
  "item_add_sub_statis_db": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3}, {"index": 4},
                             {"index": 5}, {"index": 6, "bAddItem": true}]
})";

// Fixture that runs the inventory and the facade on kCfg and feeds channel answers in through the
// fake SDK. What an answer causes is read back from `tips`, `redeemed`, the item amounts, the logs
// and the recorded statistics.
class SdkFacadeRedeem : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    SdkBridge::init();
    startManagers<mItem, mgrSdk>(kCfg);
    QFEventDispatcher::RegisterEvent("UI_SHOW_TIP", &listener,
                                     [this](const std::any& t) { tips.push_back(std::any_cast<std::string>(t)); });
    // The payload has to hold exactly a std::vector<ItemInfo>. std::any_cast throws
    // std::bad_any_cast on any other type, so these handlers check the message's type as well as
    // its content.
    QFEventDispatcher::RegisterEvent("SDK_USE_CDK_SUC", &listener, [this](const std::any& list) {
      redeemed.push_back(std::any_cast<std::vector<ItemInfo>>(list));
    });
    // Drops whatever start-up sent, so a test that expects no requests speaks only about its own
    // calls.
    sdk->requests.clear();
  }
  void TearDown() override {
    // The handlers capture `this`, so they go before the fixture and its vectors are destroyed.
    QFEventDispatcher::RemoveEvent(&listener);
    ProgressionTest::TearDown();
  }

  // Wraps the data in the channel's envelope and sends it as text, so each answer also passes
  // through JSON parsing as a real one would.
  void answer(const Json& data) {
    sdk->sendToGame(platform::codec::dumpJson(Json{{"cmd", "/c/useCdkey"}, {"data", data}}));
  }
  static int amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }

  CommonLisener listener;
  std::vector<std::string> tips;
  std::vector<std::vector<ItemInfo>> redeemed;
};

TEST_F(SdkFacadeRedeem, CodeGoesOutWithTheUserIdAndAnEmptyCodeSendsNothing) {
  mgrSdk::sendCDK("");
  EXPECT_TRUE(sdk->requests.empty());
  EXPECT_EQ(tips, std::vector<std::string>{"请输入兑换码!"});

  mgrSdk::uuid = "u-1";
  mgrSdk::sendCDK("ABC");
  auto sent = sdk->requestsOf("/c/useCdkey");
  ASSERT_EQ(sent.size(), 1u);
  // Compared as text, so the field order counts as well as the values.
  EXPECT_EQ(sent[0]["data"].dump(), R"({"userId":"u-1","cdkStr":"ABC","channelId":"0"})");
  EXPECT_TRUE(logs.contains("请求验证码:ABC"));
}

TEST_F(SdkFacadeRedeem, EveryEntryIsGrantedAndAnnouncedOnce) {
  // Ids and counts arrive both as numbers and as strings, and both forms have to work. Coins go
  // from 100 to 150 and forge stones from 0 to 3.
  answer({{"code", 1}, {"data", Json::array({{{"goodsid", 2}, {"count", 50}}, {{"goodsid", "13"}, {"count", "3"}}})}});
  EXPECT_EQ(amount("2"), 150);
  EXPECT_EQ(amount("13"), 3);
  EXPECT_EQ(tips, std::vector<std::string>{"兑换码兑换成功！"});
  ASSERT_EQ(redeemed.size(), 1u);
  ASSERT_EQ(redeemed[0].size(), 2u);
  EXPECT_EQ(redeemed[0][0].itemId, "2");
  EXPECT_EQ(redeemed[0][0].count, 50);
  EXPECT_EQ(redeemed[0][1].itemId, "13");
  EXPECT_EQ(redeemed[0][1].count, 3);
  // Each entry reads item, amount, reason. Reason 6 is recorded because its row in kCfg sets
  // bAddItem.
  EXPECT_EQ(side.statistics, (std::vector<std::string>{"add 2 50 6", "add 13 3 6"}));
}

// The code may be a number or a string. 1 succeeds even with null or absent data, -1 shows the
// data itself as the tip (the number 404 becomes "404"), and every other code tested, or none,
// gives the general failure tip without showing the message.
TEST_F(SdkFacadeRedeem, AnswersWithoutGoodsTipTheirOutcome) {
  struct Case {
    Json answer;
    std::string tip;
  } cases[] = {
      {{{"code", "1"}, {"data", nullptr}}, "兑换码兑换成功！"},
      {{{"code", 1}}, "兑换码兑换成功！"},
      {{{"code", "-1"}, {"data", "已使用"}}, "已使用"},
      {{{"code", -1}, {"data", 404}}, "404"},
      {{{"code", 0}, {"message", "配置错误"}}, "兑换码兑换失败"},
      {{{"code", "2"}, {"data", "x"}}, "兑换码兑换失败"},
      {{{"message", "no code"}}, "兑换码兑换失败"},
  };
  for (const auto& c : cases) {
    tips.clear();
    answer(c.answer);
    EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.answer.dump();
  }
  EXPECT_TRUE(redeemed.empty());
  EXPECT_EQ(amount("2"), 100);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "gift-code answer without a code"));
}

// The good entry stands first on purpose. Were entries granted while the list is still being read,
// coins would already be at 150 when the bad one turns up, so the whole list must be checked
// before anything is added.
TEST_F(SdkFacadeRedeem, AListWithABadEntryGrantsNothing) {
  const Json good = {{"goodsid", 2}, {"count", 50}};
  // Counts must be whole numbers that fit, so 2.5 fails as a number and as a string, and 1e12 is
  // beyond a 32-bit int. Ids must be whole numbers or non-empty strings.
  const Json bad[] = {
      {{"goodsid", 13}, {"count", "x"}},   {{"goodsid", 13}, {"count", 2.5}},  {{"goodsid", 13}, {"count", "2.5"}},
      {{"goodsid", 13}},                   {{"goodsid", true}, {"count", 1}},  {{"goodsid", ""}, {"count", 1}},
      {{"count", 1}},                      {{"goodsid", 13}, {"count", nullptr}}, Json::array({13, 1}),
      {{"goodsid", 13}, {"count", 1e12}},  {{"goodsid", 1.5}, {"count", 1}},
  };
  for (const auto& entry : bad) {
    tips.clear();
    logs.clear();
    answer({{"code", 1}, {"data", Json::array({good, entry})}});
    EXPECT_EQ(amount("2"), 100) << entry.dump();
    EXPECT_EQ(amount("13"), 0) << entry.dump();
    EXPECT_EQ(tips, std::vector<std::string>{"兑换码兑换失败"}) << entry.dump();
    EXPECT_EQ(logs.count("gift-code answer refused"), 1) << entry.dump();
  }
  // Data that is not a list is refused too, even a single well-formed entry without its
  // surrounding array.
  for (const Json& data : {Json("50 coins"), Json::object({{"goodsid", 2}, {"count", 1}})}) {
    tips.clear();
    answer({{"code", 1}, {"data", data}});
    EXPECT_EQ(tips, std::vector<std::string>{"兑换码兑换失败"}) << data.dump();
  }
  EXPECT_TRUE(redeemed.empty());
  EXPECT_TRUE(side.statistics.empty());
}

}  // namespace
