// The role upgrade screen: upgrade ids sorted as texts, the card of the next level and of the
// maximum, buying with coins and sapphires or the tip of the short currency, and the native ad
// cell ("up_item") that a failed or closed ad removes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/world/PropReader.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "lobby/upgrade/CustomUpItem.h"
#include "lobby/upgrade/CustomUpLevelStateItem.h"
#include "lobby/upgrade/Panel_daojuqianghua.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "platform/ui/UIPackage.h"
#include "progression/inventory/ITEM_ID.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using testing_support::UiDriver;
using Strings = std::vector<std::string>;

// One level row of up_db.
platform::Json upRow(const std::string& id, int idx, float value, int price, int sapphire) {
  return {{"id", id},       {"idx", idx},           {"type", 0},      {"value", value}, {"tfValue", 0},
          {"price", price}, {"sapphire", sapphire}, {"statistics", 0}, {"icon", "ui://icon/up_1"}};
}

class UpgradeScreen : public lobby_test::LobbyScreensTest {
 protected:
  std::shared_ptr<Panel_daojuqianghua> openUpgrades() {
    auto panel = open<Panel_daojuqianghua>();
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  static CustomUpItem* card(Panel_daojuqianghua& screen, int i) { return row<CustomUpItem>(screen.listUp, i); }
  static int held(const char* itemId) { return mItem::Inst->getItemAmount(itemId); }
  // Sets what the player holds.
  static void give(const char* itemId, int count) { mItem::Inst->setItem(itemId, count); }
  // Taps the card's buy button, then runs past the click debounce.
  void buy(CustomUpItem* item) {
    ASSERT_NE(item, nullptr);
    ASSERT_NO_FATAL_FAILURE(click(item->buttonBuy));
    runFrames(30);
  }
  // Upgrade "1" as one level with these prices (the other shipped upgrade removed).
  void startWithOneLevel(int price, int sapphire) {
    start({{"up_db", {{"2", nullptr}, {"1", platform::Json::array({upRow("1", 0, 5, price, sapphire)})}}}});
    nativeAdsOff();
  }
};

TEST_F(UpgradeScreen, IdsAreListedSortedAsTexts) {
  platform::Json rows = platform::Json::object();
  for (int id = 12; id >= 1; --id)
    rows[std::to_string(id)] = platform::Json::array({upRow(std::to_string(id), 0, 1, 10, 0)});
  start({{"up_db", rows}});
  nativeAdsOff();
  auto screen = openUpgrades();
  EXPECT_EQ(screen->upList, (Strings{"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(screen->listUp->numItems(), 12);
  EXPECT_EQ(card(*screen, 1)->upId, "10");
}

TEST_F(UpgradeScreen, UnboughtCardShowsTheFirstLevelWithItsCoinPrice) {
  start();
  nativeAdsOff();
  auto screen = openUpgrades();
  auto* item = card(*screen, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->upId, "1");
  EXPECT_EQ(item->textLevel->text(), lang("13") + "1");
  EXPECT_EQ(item->textPrice->text(), "100");
  EXPECT_TRUE(item->groupCoin->visible());
  EXPECT_FALSE(item->groupTuposhi->visible());
  EXPECT_TRUE(item->buttonBuy->visible());
  EXPECT_FALSE(item->spriteMax->visible());
  EXPECT_EQ(item->textName->text(), PropReader::toString(PropIndex::最大生命值));
  EXPECT_EQ(item->textDesc->text(), platform::codec::formatText(lang("80"), 10, 65));
  EXPECT_NE(item->textDesc->text().find("+10"), std::string::npos);
  EXPECT_NE(item->textDesc->text().find("+65"), std::string::npos);
  EXPECT_EQ(item->spriteIcon->url(), "ui://icon/up_1");
}

TEST_F(UpgradeScreen, SevenHundredCoinsBuyTheThreeLevelsUpToTheMaximum) {
  start();
  nativeAdsOff();
  give(ITEM_ID::COIN, 700);
  auto screen = openUpgrades();
  auto* item = card(*screen, 0);
  Strings prices;
  for (int i = 0; i < 3; ++i) {
    prices.push_back(item->textPrice->text());
    ASSERT_NO_FATAL_FAILURE(buy(item));
  }
  EXPECT_EQ(prices, (Strings{"100", "200", "400"}));
  EXPECT_EQ(held(ITEM_ID::COIN), 0);
  EXPECT_EQ(mgrRole::getUpLevel("1"), 3);
  EXPECT_TRUE(item->spriteMax->visible());
  EXPECT_FALSE(item->buttonBuy->visible());
  EXPECT_FALSE(item->groupPrice->visible());
  EXPECT_EQ(item->textLevel->text(), lang("13") + "4");
  EXPECT_EQ(item->textDesc->text(), platform::codec::formatText(lang("80"), 35, 65));
  EXPECT_TRUE(tips.empty());
}

TEST_F(UpgradeScreen, SapphireOnlyLevelShowsAndTakesSapphiresOnly) {
  startWithOneLevel(0, 50);
  give(ITEM_ID::COIN, 300);
  give(ITEM_ID::SAPPHIRE, 50);
  auto screen = openUpgrades();
  auto* item = card(*screen, 0);
  EXPECT_FALSE(item->groupCoin->visible());
  EXPECT_TRUE(item->groupTuposhi->visible());
  EXPECT_EQ(item->textTuposhi->text(), "50");
  ASSERT_NO_FATAL_FAILURE(buy(item));
  EXPECT_EQ(held(ITEM_ID::SAPPHIRE), 0);
  EXPECT_EQ(held(ITEM_ID::COIN), 300);
  EXPECT_EQ(mgrRole::getUpLevel("1"), 1);
}

// Coins held, sapphires held, and the tip a level of 100 coins and 50 sapphires gives.
struct ShortCase {
  int coins;
  int sapphires;
  const char* tipId;
};

class UpgradeScreenShort : public UpgradeScreen, public testing::WithParamInterface<ShortCase> {};

TEST_P(UpgradeScreenShort, TipsTheShortCurrencyAndTakesNothing) {
  const ShortCase c = GetParam();
  startWithOneLevel(100, 50);
  give(ITEM_ID::COIN, c.coins);
  give(ITEM_ID::SAPPHIRE, c.sapphires);
  auto screen = openUpgrades();
  ASSERT_NO_FATAL_FAILURE(buy(card(*screen, 0)));
  EXPECT_EQ(tips, Strings{lang(c.tipId)});
  EXPECT_EQ(held(ITEM_ID::COIN), c.coins);
  EXPECT_EQ(held(ITEM_ID::SAPPHIRE), c.sapphires);
  EXPECT_EQ(mgrRole::getUpLevel("1"), 0);
}

INSTANTIATE_TEST_SUITE_P(UpgradeScreen, UpgradeScreenShort,
                         testing::Values(ShortCase{0, 0, CustomUpItem::kCoinsShortTextId},
                                         ShortCase{99, 50, CustomUpItem::kCoinsShortTextId},
                                         ShortCase{100, 49, CustomUpItem::kSapphiresShortTextId}),
                         [](const testing::TestParamInfo<ShortCase>& info) {
                           return "Coins" + std::to_string(info.param.coins) + "Sapphires" +
                                  std::to_string(info.param.sapphires);
                         });

TEST_F(UpgradeScreen, ActiveNativePointTakesCellZeroUntilItsAdIsClosed) {
  start();
  ASSERT_TRUE(mgrAdv::checkActive(Panel_daojuqianghua::kNativeAdPoint, false));
  auto screen = openUpgrades();
  ASSERT_TRUE(screen->bAdv);
  ASSERT_EQ(screen->listUp->numItems(), 3);
  auto* ad = card(*screen, 0);
  ASSERT_NE(ad->ad.comAd, nullptr);
  EXPECT_FALSE(ad->groupBase->visible());
  EXPECT_FALSE(ad->groupPrice->visible());
  EXPECT_EQ(card(*screen, 1)->upId, "1");
  ASSERT_EQ(sdk->requestsOf("/c/openAdv").size(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/openAdv")[0]["data"]["advId"], "native_up_item");

  ad->ad.buttonNativeClose->dispatchSimple(platform::ui::kEventClick);
  EXPECT_FALSE(screen->bAdv);
  ASSERT_EQ(screen->listUp->numItems(), 2);
  EXPECT_EQ(card(*screen, 0)->upId, "1");
  EXPECT_EQ(card(*screen, 0)->ad.comAd, nullptr);
  EXPECT_TRUE(card(*screen, 0)->groupBase->visible());
  EXPECT_EQ(nativeCloseTypes(), std::vector<int>{1});
}

TEST_F(UpgradeScreen, FailedShowOfItsOwnPointRemovesTheAdCell) {
  start();
  auto screen = openUpgrades();
  ASSERT_TRUE(screen->bAdv);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, AdvUserData{"map_item", std::nullopt, false});
  EXPECT_TRUE(screen->bAdv);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, AdvUserData{"up_item", std::nullopt, false});
  EXPECT_FALSE(screen->bAdv);
  ASSERT_EQ(screen->listUp->numItems(), 2);
  EXPECT_EQ(card(*screen, 0)->upId, "1");
}

TEST_F(UpgradeScreen, BackClosesTheScreen) {
  start();
  nativeAdsOff();
  auto screen = openUpgrades();
  click(screen->buttonBack);
  runSeconds(1);
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(Director::findPanel<Panel_daojuqianghua>(), nullptr);
}

TEST_F(UpgradeScreen, LevelTickShowsOnlyForABoughtLevel) {
  start();
  ASSERT_NE(UiDriver::addShippedPackage("main"), nullptr);
  auto tick = std::dynamic_pointer_cast<CustomUpLevelStateItem>(
      platform::ui::UIPackage::createObjectFromURL(CustomUpLevelStateItem::URL));
  ASSERT_NE(tick, nullptr);
  ASSERT_TRUE(tick->exportsBound());
  EXPECT_FALSE(tick->spriteGou->visible());
  tick->setData(true);
  EXPECT_TRUE(tick->spriteGou->visible());
  tick->setData(false);
  EXPECT_FALSE(tick->spriteGou->visible());
}

}  // namespace
