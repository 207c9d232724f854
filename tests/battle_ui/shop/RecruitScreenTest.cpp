// The recruit screen: free, paid and trial-ad recruits, the tip of a failed payment, one recruit
// per opening, its pause bit, its own close message coming only after the one it sends, the
// redraw reward, and the experience gain that opens it again after Back.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle_ui/shop/CustomShopRoleItem.h"
#include "battle_ui/shop/Panel_shop_juese.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"
#include "tests/battle_ui/shop/ShopFixture.h"

namespace {

// These tests open the recruit screen on a fixed offer and check what a recruit costs, which hero
// stands afterwards and whether the screen and its pause bit are gone. open() fills
// mgrRole::zhaomuRoleList, asks mgrRole for the panel and waits until it takes touches; card()
// then finds a recruit by role id. Purchases go through the card's button, ads through a
// dispatched success message. startBattle() must come first, and settle() has to run before the
// hero is checked, because the switch finishes some frames after the tap.
class RecruitScreen : public shop_test::ShopTest {
 protected:
  // The recruit screen on the sample recruits of map 201 (free, paid, trial ad, super).
  std::shared_ptr<Panel_shop_juese> open(std::vector<std::string> offer = {"310", "311", "312", "313"}) {
    // The list is set before the panel is requested, so the screen shows these roles and the tests
    // can rely on their ids and prices.
    mgrRole::zhaomuRoleList = std::move(offer);
    mgrRole::alertRoleShopPanel();
    auto screen = built<Panel_shop_juese>();
    // Through the opening animation, which takes no touch.
    runFrames(40);
    return screen;
  }
  // Looks a card up by role id, not by position, and skips children of another type or without a
  // role row. Null means the role is not on offer.
  static CustomShopRoleItem* card(Panel_shop_juese& screen, const std::string& roleId) {
    for (int i = 0; i < screen.listRole->numChildren(); ++i)
      if (auto* c = dynamic_cast<CustomShopRoleItem*>(screen.listRole->getChildAt(i)); c && c->roleDb && c->roleDb->id == roleId)
        return c;
    return nullptr;
  }
  // Runs until the switched hero stands (the wait for its look ends on a later frame).
  void settle() { runFrames(60); }
};

TEST_F(RecruitScreen, AFreeRecruitShowsTheFreeTitleAndCostsNothing) {
  startBattle();
  // Five is less than the 30 of the paid card, and it must still be five at the end: a free
  // recruit neither needs nor takes experience.
  GameManager::Inst->curExp = 5;
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::zan_ting);
  auto* free = card(*screen, "310");
  ASSERT_TRUE(free);
  EXPECT_EQ(free->price, 0);
  EXPECT_FALSE(free->groupPrice->visible());
  EXPECT_EQ(free->buttonStart->title(), ObjExtentions::Lang(CustomShopRoleItem::kFreeTextId));
  auto* paid = card(*screen, "311");
  ASSERT_TRUE(paid);
  EXPECT_TRUE(paid->groupPrice->visible());
  EXPECT_EQ(paid->textPrice->text(), "30");
  EXPECT_EQ(paid->buttonStart->title(), ObjExtentions::Lang(CustomShopRoleItem::kBuyTextId));
  EXPECT_FALSE(paid->groupSuper->visible());
  EXPECT_TRUE(card(*screen, "313")->groupSuper->visible());

  ASSERT_NO_FATAL_FAILURE(press(free->buttonStart));
  settle();
  EXPECT_EQ(GameManager::heroId, "310");
  // Checked besides heroId because the hero object itself has to be marked as changed, not just
  // the stored id.
  EXPECT_TRUE(hero().changedRole);
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 5);
  EXPECT_FALSE(isOpen<Panel_shop_juese>());
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::zan_ting);
}

TEST_F(RecruitScreen, ATrialRecruitShowsOnlyTheAdButtonAndIsTakenByItsAd) {
  startBattle();
  ASSERT_TRUE(mgrAdv::getActive(CustomShopRoleItem::kTryAdPoint));
  GameManager::Inst->curExp = 100;
  auto screen = open();
  ASSERT_TRUE(screen);
  auto* trial = card(*screen, "312");
  ASSERT_TRUE(trial);
  EXPECT_TRUE(trial->buttonAdGet->visible());
  EXPECT_FALSE(trial->buttonStart->visible());
  EXPECT_FALSE(trial->groupPrice->visible());
  // Another card's trial and another point take nothing.
  adShown(CustomShopRoleItem::kTryAdPoint, "999");
  // The ad point and the role id must both match. The line above has the right point with a wrong
  // role, this one the right role with a wrong point.
  adShown("rnd_skill", "312");
  runFrames(5);
  EXPECT_NE(GameManager::heroId, "312");
  adShown(CustomShopRoleItem::kTryAdPoint, "312");
  // A second success during the close animation switches nothing more.
  adShown(CustomShopRoleItem::kTryAdPoint, "312");
  settle();
  EXPECT_EQ(GameManager::heroId, "312");
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 100);
  EXPECT_FALSE(isOpen<Panel_shop_juese>());
}

TEST_F(RecruitScreen, TooLittleExperienceTipsAndTheScreenStays) {
  startBattle();
  GameManager::Inst->curExp = 10;
  auto screen = open();
  ASSERT_TRUE(screen);
  // Tips from the battle's start are dropped, so the comparison below demands exactly one tip, the
  // one for the failed payment.
  tips.clear();
  ASSERT_NO_FATAL_FAILURE(press(card(*screen, "311")->buttonStart));
  settle();
  EXPECT_EQ(tips, std::vector<std::string>{ObjExtentions::Lang("21")});
  EXPECT_TRUE(isOpen<Panel_shop_juese>());
  EXPECT_NE(GameManager::heroId, "311");
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 10);
}

TEST_F(RecruitScreen, ADoubleStartTapSwitchesAndPaysOnce) {
  startBattle();
  GameManager::Inst->curExp = 100;
  auto screen = open();
  ASSERT_TRUE(screen);
  auto* paid = card(*screen, "311");
  // Zero frames leave the screen in the middle of its reaction to the first tap. The two direct
  // handler calls that follow go round the touch handling, so the cards themselves must refuse
  // them.
  ASSERT_NO_FATAL_FAILURE(press(paid->buttonStart, 0));
  paid->on_click_buttonStart();
  card(*screen, "313")->on_click_buttonStart();
  settle();
  EXPECT_EQ(GameManager::heroId, "311");
  // 100 - 30 = 70. A second payment for the same card would leave 40, and a switch to "313" would
  // show in heroId.
  EXPECT_FLOAT_EQ(GameManager::Inst->curExp, 70);
}

TEST_F(RecruitScreen, ItsOwnCloseMessageAtOpeningLeavesItOpenALaterOneClosesIt) {
  startBattle();
  auto screen = open();
  ASSERT_TRUE(screen);
  // The opening itself sends CLOSE_LVUP_PANEL to clear other panels. These frames would reveal a
  // screen that had subscribed too early and closed itself.
  runFrames(30);
  EXPECT_TRUE(isOpen<Panel_shop_juese>());
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  runFrames(30);
  EXPECT_FALSE(isOpen<Panel_shop_juese>());
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::zan_ting);
}

TEST_F(RecruitScreen, TheRedrawRewardDrawsANewOfferAndHidesItsButton) {
  startBattle();
  // A single recruit makes the redraw visible: the offer has to grow from one card.
  auto screen = open({"310"});
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->listRole->numItems(), 1);
  EXPECT_TRUE(screen->buttonBuyRetry->visible());
  adShown(Panel_shop_juese::kRndAdPoint);
  runFrames(2);
  EXPECT_FALSE(screen->buttonBuyRetry->visible());
  ASSERT_TRUE(mgrRole::zhaomuRoleList);
  // The draw decides how many roles come, so the card count is compared with the list and not with
  // a fixed number.
  EXPECT_EQ(screen->listRole->numItems(), static_cast<int>(mgrRole::zhaomuRoleList->size()));
  EXPECT_GT(screen->listRole->numItems(), 1);
}

TEST_F(RecruitScreen, AfterBackTheNextExperienceGainWithoutAWallOpensItAgain) {
  // An empty wallId gives the map no wall; the assertion on the next line confirms that the patch
  // worked, since the reopening is tested for a battle without one.
  startBattle("201", platform::Json::parse(R"({"map_db": {"201": {"wallId": ""}}})"));
  ASSERT_FALSE(GameManager::Inst->wall);
  auto screen = open();
  ASSERT_TRUE(screen);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonBack, 30));
  EXPECT_FALSE(isOpen<Panel_shop_juese>());
  // Back must recruit nobody, not even the free role.
  EXPECT_NE(GameManager::heroId, "310");
  // A gain of one point is enough, so the reopening does not depend on reaching some amount of
  // experience.
  GameManager::Inst->addExp(1);
  EXPECT_TRUE(built<Panel_shop_juese>());
  EXPECT_TRUE(isOpen<Panel_shop_juese>());
}

}  // namespace
