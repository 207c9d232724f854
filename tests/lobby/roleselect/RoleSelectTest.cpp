// The role selection and its cards: owned, for sale and trial offers, buying with coins, the trial
// ad's success starting one battle, and the native ad cell on top.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/records/AdvUserData.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelDialog.h"
#include "lobby/roleselect/CustomRoleItem.h"
#include "lobby/roleselect/Panel_juesexuanze.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/lobby/RoadScreensFixture.h"

namespace {

using lobby_test::RoadScreensTest;

// Role "5": a hero for 200 coins that may also be tried after an ad.
platform::Json roles(bool ownedRoleTry = false) {
  // Row "1" carries only bAdvTry here, yet the tests still find its card by id, so the patch is
  // laid over the existing table rather than replacing it. Row "5" is spelled out in full.
  return {{"role_db",
           {{"1", {{"bAdvTry", ownedRoleTry}}},
            {"5",
             {{"id", "5"}, {"order", 5}, {"type", -1}, {"name", "role_name_2"}, {"desc", "role_desc_2"},
              {"icon", "ui://icon/role_2"}, {"price", 200}, {"bAdvTry", true}, {"bSuper", true}}}}}};
}

// Drives the real panel and its cards. Coins, ad views and the ad's outcome are set through the
// managers and the event dispatcher, so no ad has to be played.
class RoleSelect : public RoadScreensTest {
 protected:
  // The map id is set before the panel opens because a started battle takes place on it; the last
  // start test reads "1" back. The load check is an EXPECT because gtest's ASSERT macros cannot be
  // used in a function that returns a value.
  std::shared_ptr<Panel_juesexuanze> openRoles() {
    GameManager::setMapId("1");
    auto panel = open<Panel_juesexuanze>();
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  // Searches by role id, not by index, because an ad cell may take a place in the list and a card
  // whose trial has started has a null roleDb. Both are skipped, and nullptr means that no card
  // shows the role. The panel owns the returned card.
  static CustomRoleItem* card(Panel_juesexuanze& panel, const std::string& roleId) {
    for (int i = 0; i < panel.listRole->numChildren(); ++i)
      if (auto* c = row<CustomRoleItem>(panel.listRole, i); c && c->roleDb && c->roleDb->id == roleId) return c;
    return nullptr;
  }
  static int coins() { return mItem::Inst->getItemAmount("2"); }
  // Adds the difference to the amount held, which is negative when lowering: going from 199 to 200
  // adds 1, and holding 250 with n = 200 would add -50.
  static void setCoins(int n) { mItem::Inst->addItem("2", n - coins(), -1); }
  // Raises the used count to the maximum for this ad point, so that no view remains whatever the
  // maximum is.
  static void noTrialViewsLeft() { mgrAdv::advData["try_role"] = mgrAdv::getMaxCount("try_role"); }
  // Sends the success event that the panel listens for, with the role id as its parameter. The
  // dispatch is immediate, so the handlers have finished when this returns and the tests can check
  // at once.
  static void trialSucceeded(const std::string& roleId) {
    AdvUserData user;
    user.advName = "try_role";
    user.param = roleId;
    QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, user);
  }
};

TEST_F(RoleSelect, AnOwnedRoleThatMayBeTriedShowsAsOwned) {
  // Role "1" is owned and also has bAdvTry set, so both the owned and the trial state could apply.
  // The checks below show that being owned wins: no ad button, no price, only the start button.
  startRoad(roles(true));
  auto panel = openRoles();
  ASSERT_EQ(panel->allRoles, (std::vector<std::string>{"1", "5"}));
  auto* owned = card(*panel, "1");
  ASSERT_NE(owned, nullptr);
  EXPECT_FALSE(owned->groupPrice->visible());
  EXPECT_FALSE(owned->buttonAdGet->visible());
  EXPECT_TRUE(owned->buttonStart->visible());
  EXPECT_EQ(owned->buttonStart->title(), lang("9"));
  EXPECT_EQ(owned->price, 0);
  EXPECT_FALSE(owned->groupSuper->visible());
}

TEST_F(RoleSelect, ATrialRoleOffersTheAdUntilNoViewIsLeftThenShowsItsPrice) {
  startRoad(roles());
  auto offered = openRoles();
  auto* trial = card(*offered, "5");
  ASSERT_NE(trial, nullptr);
  EXPECT_TRUE(trial->buttonAdGet->visible());
  EXPECT_FALSE(trial->buttonStart->visible());
  EXPECT_FALSE(trial->groupPrice->visible());
  EXPECT_TRUE(trial->groupSuper->visible());
  // The first panel is closed and given two frames to go before the views are used up, so the
  // second opening builds its cards from the new count.
  offered->close(true);
  runFrames(2);

  noTrialViewsLeft();
  auto panel = openRoles();
  auto* forSale = card(*panel, "5");
  EXPECT_FALSE(forSale->buttonAdGet->visible());
  EXPECT_TRUE(forSale->groupPrice->visible());
  EXPECT_EQ(forSale->textPrice->text(), "200");
  EXPECT_EQ(forSale->price, 200);
  EXPECT_EQ(forSale->buttonStart->title(), lang("10"));
}

TEST_F(RoleSelect, BuyingWithExactlyThePriceLeavesNoCoinsAndTheNextClickStarts) {
  startRoad(roles());
  noTrialViewsLeft();
  auto panel = openRoles();
  auto* forSale = card(*panel, "5");
  // One coin below the price of 200: the purchase is refused, nothing is taken and the card keeps
  // its price.
  setCoins(199);
  press(forSale->buttonStart);
  EXPECT_EQ(coins(), 199);
  EXPECT_FALSE(mgrRole::isRoleGetted("5"));
  EXPECT_TRUE(forSale->groupPrice->visible());

  setCoins(200);
  // The tips are compared as a whole list below, so whatever the refused press left must be
  // dropped first.
  tips.clear();
  press(forSale->buttonStart);
  EXPECT_EQ(coins(), 0);
  EXPECT_TRUE(mgrRole::isRoleGetted("5"));
  EXPECT_EQ(tips, (std::vector<std::string>{lang("11")}));
  EXPECT_EQ(forSale->buttonStart->title(), lang("9"));
  EXPECT_FALSE(forSale->groupPrice->visible());
  // Buying only grants the role and turns the button into a start button. A battle needs the
  // separate press that follows.
  EXPECT_EQ(battlesStarted(), 0);
  EXPECT_EQ(GameManager::Inst, nullptr);

  press(forSale->buttonStart);
  EXPECT_EQ(battlesStarted(), 1);
  EXPECT_EQ(GameManager::heroId, "5");
  EXPECT_NE(GameManager::Inst, nullptr);
}

TEST_F(RoleSelect, TwoTrialSuccessesForOneCardStartOneBattle) {
  startRoad(roles());
  auto panel = openRoles();
  auto* trial = card(*panel, "5");
  press(trial->buttonAdGet);
  trialSucceeded("5");
  // After the first success the card has let go of its role, as the null roleDb below shows, so
  // the repeat finds nothing to start. The battle and the statistics event are both counted once.
  trialSucceeded("5");
  EXPECT_EQ(battlesStarted(), 1);
  EXPECT_EQ(GameManager::heroId, "5");
  EXPECT_EQ(trial->roleDb, nullptr);
  EXPECT_EQ(commonEvents("10022", "5", "0"), 1);
  // A trial lasts one battle: the role is not granted.
  EXPECT_FALSE(mgrRole::isRoleGetted("5"));
}

TEST_F(RoleSelect, ASuccessForARoleOfNoCardStartsNothing) {
  startRoad(roles());
  auto panel = openRoles();
  // The list holds only roles "1" and "5", so an event for "7" matches no card, and card "5" must
  // keep its role.
  trialSucceeded("7");
  EXPECT_EQ(battlesStarted(), 0);
  EXPECT_NE(card(*panel, "5"), nullptr);
}

TEST_F(RoleSelect, WithConfirmationOnTheTrialAsksFirst) {
  startRoad(roles());
  db::vex_db::b_adv_confirm = true;
  auto panel = openRoles();
  press(card(*panel, "5")->buttonAdGet);
  EXPECT_NE(Director::findPanel<PanelDialog>(-1), nullptr);
}

TEST_F(RoleSelect, TheOwnedRoleStartsTheBattleOnTheMapTheCardSet) {
  startRoad();
  auto panel = openRoles();
  press(card(*panel, "1")->buttonStart);
  EXPECT_EQ(battlesStarted(), 1);
  EXPECT_EQ(GameManager::heroId, "1");
  EXPECT_EQ(GameManager::mapId(), "1");
  // The test sends the game-start event itself, since no battle screen does so here. The 60 frames
  // let the panel finish closing before its disposal is checked.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_START, std::any());
  runFrames(60);
  EXPECT_TRUE(panel->isDisposed());
}

TEST_F(RoleSelect, AnActiveRoleItemTakesCellZeroUntilItFails) {
  startRoad(platform::Json::object(), true);
  auto panel = openRoles();
  ASSERT_TRUE(panel->bAdv);
  // The ad cell plus the single role "1": without the patch role "5" is not in the list.
  ASSERT_EQ(panel->listRole->numItems(), 2);
  auto* adCell = row<CustomRoleItem>(panel->listRole, 0);
  EXPECT_NE(adCell->ad.comAd, nullptr);
  EXPECT_FALSE(adCell->groupBase->visible());
  // The failure names only the ad point. The list then drops from two items to one, and index 0
  // passes from the ad to role "1", whose groupBase is visible again.
  AdvUserData fail;
  fail.advName = "role_item";
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_FAIL, fail);
  ASSERT_EQ(panel->listRole->numItems(), 1);
  EXPECT_EQ(row<CustomRoleItem>(panel->listRole, 0)->roleDb->id, "1");
  EXPECT_TRUE(row<CustomRoleItem>(panel->listRole, 0)->groupBase->visible());
}

}  // namespace
