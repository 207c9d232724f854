// The reward popup (what it shows, when confirming grants, battle experience, the native ad that
// swaps OK for the close button, the pause bit its disposal clears), the event reward notice,
// the seams that open both, and the currency bar following its own item.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ItemInfo.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/Panel_gongxihuode.h"
#include "lobby/main/Panel_suipianhuode.h"
#include "lobby/seams/LobbySeams.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle_ui/end/EndScreensFixture.h"

namespace {

using testing_support::UiDriver;

// Outside a battle: the battle's share of start-up, its managers and the screens.
class RewardPopupAndBar : public end_test::EndScreensTest {
 protected:
  // The battle's part is set up first, then ads and managers, all before a popup opens, because
  // the popup asks both mgrAdv and the inventory. The icon package is added so item icons can be
  // resolved.
  void SetUp() override {
    EndScreensTest::SetUp();
    setUpBattle();
    startAds();
    startManagers();
    UiDriver::addShippedPackage("icon");
  }
  // Native ad cells on or off (their ratios 100 or 0), as a channel sends them.
  static void nativeAds(int ratio) {
    // Writes the same ratio into all ten cells, so the outcome does not depend on which cell the
    // popup's ad point uses. hotfixVex must follow, as it makes mgrAdv take the new values.
    db::vex_db::ad_embedded_ratios = std::vector<int>(10, ratio);
    mgrAdv::hotfixVex();
  }
  static void nativeAdsOff() { nativeAds(0); }
  // Takes std::any so a test can also pass something that is not an ItemInfo.
  std::shared_ptr<Panel_gongxihuode> openPopup(std::any context) { return open<Panel_gongxihuode>(std::move(context)); }
  static int amount(const std::string& itemId) { return mItem::Inst->getItemAmount(itemId); }
};

TEST_F(RewardPopupAndBar, AnOnlyShowGrantShowsTheItemAndLeavesTheInventoryUnchanged) {
  nativeAdsOff();
  const int before = amount("2");
  auto popup = openPopup(ItemInfo{"2", 50, showItemType::ONLY_SHOW});
  EXPECT_EQ(popup->spriteIcon->url(), db::get_item_db_map().get("2")->icon);
  EXPECT_EQ(popup->textCount->text(), "+50");
  EXPECT_TRUE(popup->buttonOk->visible());
  EXPECT_FALSE(popup->buttonClose->visible());
  EXPECT_FALSE(popup->ad.comNativeAd->visible());
  // The amount is compared after confirming, since that is the moment at which other popups grant.
  click(popup->buttonOk);
  EXPECT_EQ(find<Panel_gongxihuode>(), nullptr);
  EXPECT_EQ(amount("2"), before);
}

TEST_F(RewardPopupAndBar, AGrantWithoutReasonIsAddedOnceOnConfirmation) {
  nativeAdsOff();
  const int before = amount("15");
  auto popup = openPopup(ItemInfo{"15", 7, ""});
  // Opening alone grants nothing; the 7 arrive with the confirmation.
  EXPECT_EQ(amount("15"), before);
  // Calls the handler directly instead of clicking, so the click debounce cannot be what stops the
  // second call. The total must rise by 7, not 14.
  popup->on_click_buttonOk();
  // The screen is closing: a second confirmation cannot grant again.
  popup->on_click_buttonOk();
  runFrames(5);
  EXPECT_EQ(amount("15"), before + 7);
  EXPECT_EQ(find<Panel_gongxihuode>(), nullptr);
}

TEST_F(RewardPopupAndBar, TwoPopupsInARowEachGrantTheirOwnRecord) {
  nativeAdsOff();
  const int coins = amount("2");
  const int stones = amount("13");
  // Both popups are opened before a frame runs, so each must keep its own record; shared state
  // would grant one item twice and the other not at all.
  ProgressionSeams::openRewardPopup(ItemInfo{"2", 100, ""});
  ProgressionSeams::openRewardPopup(ItemInfo{"13", 5, ""});
  runFrames(40);
  const auto& stack = Director::stack(PANEL_LAYER::UI);
  std::vector<std::shared_ptr<Panel_gongxihuode>> popups;
  for (const auto& p : stack)
    if (auto g = std::dynamic_pointer_cast<Panel_gongxihuode>(p)) popups.push_back(g);
  ASSERT_EQ(popups.size(), 2u);
  // The later popup lies on top, so it is confirmed first, which uncovers the other one for its
  // click.
  click(popups[1]->buttonOk);
  click(popups[0]->buttonOk);
  EXPECT_EQ(amount("2"), coins + 100);
  EXPECT_EQ(amount("13"), stones + 5);
}

TEST_F(RewardPopupAndBar, ExperienceOutsideABattleGrantsNothing) {
  nativeAdsOff();
  // A precondition: without a running battle there is nobody to receive the experience, and it
  // must not end up in the inventory instead.
  ASSERT_EQ(GameManager::Inst, nullptr);
  const int before = amount(ITEM_ID::EXP);
  auto popup = openPopup(ItemInfo{ITEM_ID::EXP, 30, ""});
  click(popup->buttonOk);
  EXPECT_EQ(amount(ITEM_ID::EXP), before);
  EXPECT_EQ(find<Panel_gongxihuode>(), nullptr);
}

TEST_F(RewardPopupAndBar, AnotherContextShowsAnEmptyPopupWhoseOkOnlyCloses) {
  nativeAdsOff();
  const int before = amount("2");
  // An int is not an ItemInfo, so the popup has no record: icon and count stay hidden, and OK has
  // nothing to grant.
  auto popup = openPopup(std::any(42));
  EXPECT_FALSE(popup->spriteIcon->visible());
  EXPECT_FALSE(popup->textCount->visible());
  EXPECT_FALSE(popup->buttonClose->visible());
  click(popup->buttonOk);
  EXPECT_EQ(find<Panel_gongxihuode>(), nullptr);
  EXPECT_EQ(amount("2"), before);
}

TEST_F(RewardPopupAndBar, WithTheNativeAdActiveOkIsHiddenAndTheCloseButtonGrants) {
  nativeAds(100);
  // Makes sure the ad point is really active; otherwise the popup would show OK and the checks
  // below would fail for the wrong reason.
  ASSERT_TRUE(mgrAdv::checkActive(Panel_gongxihuode::kNativeAdPoint));
  const int before = amount("2");
  auto popup = openPopup(ItemInfo{"2", 20, ""});
  EXPECT_NE(popup->ad.comAd, nullptr);
  // The ad has sent nothing yet: its frame waits, the popup itself shows.
  EXPECT_TRUE(popup->visible());
  EXPECT_FALSE(popup->buttonOk->visible());
  EXPECT_TRUE(popup->buttonClose->visible());
  // With OK hidden, the close button is the only way out, so it has to confirm the grant and not
  // discard it.
  click(popup->buttonClose);
  EXPECT_EQ(amount("2"), before + 20);
  EXPECT_EQ(find<Panel_gongxihuode>(), nullptr);
}

TEST_F(RewardPopupAndBar, DisposalResumesTheTapToFillPauseBitOnly) {
  nativeAdsOff();
  // Two bits are set so the test can tell clearing one bit from resetting the whole flag. After
  // disposal only zan_ting may remain.
  GameManager::pause(PauseFlag::guang_xing_dian_ji | PauseFlag::zan_ting);
  auto popup = openPopup(ItemInfo{"2", 1, showItemType::ONLY_SHOW});
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::guang_xing_dian_ji);
  click(popup->buttonOk);
  EXPECT_EQ(GameManager::pauseFlag, PauseFlag::zan_ting);
  // The flag is static, so the bit this test set itself is released for the tests that follow.
  GameManager::resume(PauseFlag::zan_ting);
}

TEST_F(RewardPopupAndBar, TheEventNoticeClosesFromEitherButton) {
  LobbySeams::openEventRewardNotice();
  // The seam only starts the opening, so frames are needed before the notice can be found.
  runFrames(40);
  auto notice = find<Panel_suipianhuode>();
  ASSERT_NE(notice, nullptr);
  click(notice->buttonOk);
  EXPECT_EQ(find<Panel_suipianhuode>(), nullptr);
  // The first notice is gone after OK, so a new one is opened to try the other button.
  notice = open<Panel_suipianhuode>();
  click(notice->buttonClose);
  EXPECT_EQ(find<Panel_suipianhuode>(), nullptr);
}

TEST_F(RewardPopupAndBar, ABarOnSapphiresIgnoresCoinsAndFollowsSapphiresAtOnce) {
  UiDriver::addShippedPackage("main");
  auto object = platform::ui::UIPackage::createObjectFromURL(CustomCoinBar::URL);
  auto* bar = dynamic_cast<CustomCoinBar*>(object.get());
  ASSERT_NE(bar, nullptr);
  // The bar is made without a screen around it, so it is put on the root by hand and disposed of
  // at the end of the test.
  platform::ui::GRoot::inst()->addChild(object);
  // Unset by its screen, a bar shows coins.
  EXPECT_EQ(bar->itemId(), "2");
  EXPECT_EQ(bar->textValue->text(), std::to_string(amount("2")));
  // Changing the item must refresh text and icon together; no frame runs before they are checked.
  bar->setItemId(ITEM_ID::SAPPHIRE);
  const std::string shown = std::to_string(amount(ITEM_ID::SAPPHIRE));
  EXPECT_EQ(bar->textValue->text(), shown);
  EXPECT_EQ(bar->spriteIcon->url(), db::get_item_db_map().get(ITEM_ID::SAPPHIRE)->icon);
  // A coin change must leave the sapphire text alone. The sapphire change after it shows up
  // without a frame in between, so the bar updates within addItem.
  mItem::Inst->addItem("2", 25, -1);
  EXPECT_EQ(bar->textValue->text(), shown);
  mItem::Inst->addItem(ITEM_ID::SAPPHIRE, 3, -1);
  EXPECT_EQ(bar->textValue->text(), std::to_string(amount(ITEM_ID::SAPPHIRE)));
  object->dispose();
}

// A separate fixture, because these tests start a real battle through startBattle and do not want
// the out-of-battle SetUp above.
class RewardPopupAndBarInBattle : public end_test::EndScreensTest {};

TEST_F(RewardPopupAndBarInBattle, ExperienceRaisesTheRunningBattlesExperienceNotTheInventory) {
  startBattle();
  // Turns the native ad off so OK is shown and can be clicked. The ratios are written before
  // hotfixVex reads them.
  db::vex_db::ad_embedded_ratios = std::vector<int>(10, 0);
  mgrAdv::hotfixVex();
  // Both values are taken before the popup opens, so the 2 points can be traced: the battle's
  // experience gains them and the inventory count stays the same.
  const float exp = GameManager::curExp;
  const int held = mItem::Inst->getItemAmount(ITEM_ID::EXP);
  auto popup = open<Panel_gongxihuode>(ItemInfo{ITEM_ID::EXP, 2, ""});
  click(popup->buttonOk);
  EXPECT_FLOAT_EQ(GameManager::curExp, exp + 2);
  EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::EXP), held);
}

}  // namespace
