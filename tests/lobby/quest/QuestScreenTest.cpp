// The daily and weekly quest screen on the shipped sets (daily "1": quests 101 and 102; weekly
// "100": 201 to 203, 203 naming the locked hero "2"; weekly "101": 211 to 213), with the
// managers, the ad point "refresh_week" and the save record as the game runs them.
#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/ui/PanelDialog.h"
#include "lobby/quest/CustomDailyItem.h"
#include "lobby/quest/CustomWeekQuestItem.h"
#include "lobby/quest/Panel_DailyQuest.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

using lobby_test::kDayMs;

// The row helpers read the panel in the member `screen`, so a test assigns it from openQuests
// before using them. Quest states are stored before start, and the clock and the ad answers are
// driven from the test.
class QuestScreen : public lobby_test::LobbyScreensTest {
 protected:
  std::shared_ptr<Panel_DailyQuest> openQuests() {
    auto panel = open<Panel_DailyQuest>();
    EXPECT_TRUE(panel->isLoaded());
    return panel;
  }
  CustomDailyItem* daily(int i) { return row<CustomDailyItem>(screen->listDaily, i); }
  CustomWeekQuestItem* week(int i) { return row<CustomWeekQuestItem>(screen->listWeek, i); }
  // The weekly row's page of controller 0 and its button title.
  std::pair<int, std::string> shown(CustomWeekQuestItem* r) { return {page(r, 0), r->buttonTake->title()}; }
  // The free re-roll used and the screen opened again a day later, in the same week.
  void useFreeReRoll() {
    // `screen` still points to the closed panel afterwards, so the caller has to assign a newly
    // opened one before it touches any row.
    screen = openQuests();
    click(screen->buttonRefresh);
    screen->close(true);
  }
  // Builds the answer to an ad request and sends it in the way the platform does. Code 1 means
  // success and 0 failure. The user data is the point's name in text form, by which the game tells
  // which ad is being answered.
  void answerAd(const std::string& cmd, int code) {
    platform::Json data{{"code", code}, {"userData", AdvUserData{"refresh_week", std::nullopt, false}.toText()}};
    sdk->sendToGame(platform::codec::dumpJson(platform::Json{{"cmd", cmd}, {"data", data}}));
  }

  std::shared_ptr<Panel_DailyQuest> screen;
};

TEST_F(QuestScreen, ShippedFirstSetsListTargetsRewardsAndTheLockedHero) {
  start();
  screen = openQuests();
  ASSERT_EQ(screen->listDaily->numItems(), 2);
  // Quest 101 asks for 50 and quest 102 for 120; the row shows the target behind a label.
  EXPECT_EQ(daily(0)->textNeed->text(), lang("1104") + "50");
  EXPECT_EQ(daily(1)->textNeed->text(), lang("1104") + "120");
  EXPECT_EQ(page(daily(0), 0), 0);  // accepted: in progress
  EXPECT_TRUE(screen->groupReward1->visible());
  EXPECT_TRUE(screen->groupReward2->visible());
  EXPECT_EQ(screen->textReward1->text(), "100");
  EXPECT_EQ(screen->textReward2->text(), "5");
  EXPECT_EQ(screen->spriteReward1->url(), "ui://icon/item_2");
  EXPECT_EQ(page(screen->resNode.get(), 0), 1);  // nothing to claim yet

  ASSERT_EQ(screen->listWeek->numItems(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(week(i)), std::make_pair(0, lang("1101"))) << i;
  EXPECT_FALSE(week(0)->groupUnlock->visible());
  // Only the third quest, 203, names a hero the player does not own, so only that row shows the
  // unlock group with the hero's picture.
  EXPECT_TRUE(week(2)->groupUnlock->visible());
  EXPECT_EQ(week(2)->spriteHead->url(), "ui://icon/role_2");
}

TEST_F(QuestScreen, WeekChangeOffersTheFreeReRollThenTheAdOne) {
  start();
  ASSERT_TRUE(mgrAdv::getActive(Panel_DailyQuest::kRefreshAdPoint));
  useFreeReRoll();
  // The free re-roll has moved the week from set "100" to set "101", and the record remembers it.
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastWeekId, "101");

  moveClock(kDayMs);  // Wednesday: same week
  screen = openQuests();
  // The free re-roll counts per week, so a new day in the same week still offers the ad button.
  EXPECT_FALSE(screen->buttonRefresh->visible());
  EXPECT_TRUE(screen->buttonRefreshAd->visible());
  screen->close(true);

  moveClock(7 * kDayMs);  // next Tuesday
  screen = openQuests();
  // A new week gives the free re-roll back. Using it swaps the two buttons at once, without
  // opening the screen again.
  EXPECT_TRUE(screen->buttonRefresh->visible());
  EXPECT_FALSE(screen->buttonRefreshAd->visible());
  click(screen->buttonRefresh);
  EXPECT_FALSE(screen->buttonRefresh->visible());
  EXPECT_TRUE(screen->buttonRefreshAd->visible());
}

// The rows are used again for the new set, so a row that showed a finished quest must not keep
// that look.
TEST_F(QuestScreen, ReRollShowsANewQuestAsNotTakenWhereAFinishedOneWas) {
  storeQuests({{"201", QUEST_STATE::FINISHED}});
  start();
  screen = openQuests();
  // Page 3 is the finished state. It is checked first, so that the change to page 0 below means
  // something.
  ASSERT_EQ(page(week(0), 0), 3);
  click(screen->buttonRefresh);
  // The first quest of set "101" takes the place of 201, and since it was not taken its row offers
  // the take button again.
  ASSERT_EQ(week(0)->questDb->id, "211");
  EXPECT_EQ(shown(week(0)), std::make_pair(0, lang("1101")));
}

TEST_F(QuestScreen, TakingAWeeklyQuestGivesUpOnlyARunningOne) {
  start();
  screen = openQuests();
  click(week(0)->buttonTake);
  EXPECT_EQ(shown(week(0)), std::make_pair(1, lang("1102")));
  // One weekly quest runs at a time, so taking the second cancels the first, whose row goes back
  // to page 0.
  click(week(1)->buttonTake);
  EXPECT_EQ(shown(week(0)), std::make_pair(0, lang("1101")));  // cancelled
  EXPECT_EQ(shown(week(1)), std::make_pair(1, lang("1102")));

  // The quest is now done but not yet claimed, which is page 2. Taking a third quest must not
  // cancel it, as that would cost the player the reward.
  mQuest::Inst->finishQuest("202");
  EXPECT_EQ(shown(week(1)), std::make_pair(2, lang("1103")));
  click(week(2)->buttonTake);
  EXPECT_EQ(shown(week(1)), std::make_pair(2, lang("1103")));  // done quests stay
  EXPECT_TRUE(mQuest::Inst->isUpdatable("203"));
}

TEST_F(QuestScreen, UpdatableWeeklyQuestSendsToTheMapListAndABattleStartCloses) {
  start();
  screen = openQuests();
  click(week(0)->buttonTake);
  // The same button does something else the second time: the first click took the quest, and now
  // that it is running the click leads to the map list, opened for mode 0.
  click(week(0)->buttonTake);
  EXPECT_EQ(mapLists, std::vector<int>{0});
  EXPECT_EQ(commonEvents("10072", "3", "0"), 1);
  EXPECT_EQ(logs.count("---> on_click_buttonTake"), 2);

  QFEventDispatcher::DispatchEventImm(MSG::GAME_START);
  // No frames are run in between, so this screen has to be gone as soon as the event returns.
  EXPECT_TRUE(screen->isDisposed());
  EXPECT_EQ(Director::findPanel<Panel_DailyQuest>(), nullptr);
}

TEST_F(QuestScreen, SingleAllDoneRewardIsShownInTheFirstGroup) {
  // The first reward is emptied, so the second one moves into the first group: 5 of item 1, where
  // the shipped data shows 100 of item 2.
  start({{"daily_quest_db", {{"1", {{"all_quest_reward1", platform::Json::array()}}}}}});
  screen = openQuests();
  EXPECT_TRUE(screen->groupReward1->visible());
  EXPECT_FALSE(screen->groupReward2->visible());
  EXPECT_TRUE(screen->buttonReward->visible());
  EXPECT_EQ(screen->textReward1->text(), "5");
  EXPECT_EQ(screen->spriteReward1->url(), "ui://icon/item_1");
}

TEST_F(QuestScreen, DailyRowShowsTheTargetOfItsLastGoal) {
  // With two goals the row takes the last, so quest 101 shows 120 instead of its shipped 50.
  start({{"quest_db", {{"101", {{"goals", {"101", "102"}}}}}}});
  screen = openQuests();
  EXPECT_EQ(daily(0)->textNeed->text(), lang("1104") + "120");
}

TEST_F(QuestScreen, ClaimedDailyRowTurnsFinishedWithoutARefill) {
  storeQuests({{"101", QUEST_STATE::COMMITABLE}});
  start();
  screen = openQuests();
  ASSERT_EQ(page(daily(0), 0), 1);
  int renders = 0;
  // The original renderer is kept and called from the counting one, so a refill would still draw
  // proper rows and be noticed only through the count.
  auto render = screen->listDaily->itemRenderer;
  screen->listDaily->itemRenderer = [&](int i, platform::ui::GObject* o) {
    ++renders;
    render(i, o);
  };
  click(daily(0)->buttonTake);
  EXPECT_EQ(page(daily(0), 0), 2);
  // Zero renders prove that the row changed its own page after the claim and the list was not
  // filled again.
  EXPECT_EQ(renders, 0);
  EXPECT_TRUE(logs.contains(CustomDailyItem::kTakeLog));
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "2");
  EXPECT_EQ(side.rewardPopups[0].count, 50);
}

TEST_F(QuestScreen, AllDoneRewardIsClaimedOnceAndTheStateFollows) {
  start();
  screen = openQuests();
  mQuest::Inst->finishQuest("101");
  mQuest::Inst->finishQuest("102");
  // Page 0 means that the reward for finishing the whole set can be claimed. It is reached once
  // both daily quests are done.
  ASSERT_EQ(page(screen->resNode.get(), 0), 0);
  const int coins = mItem::Inst->getItemAmount("2");
  click(screen->buttonReward);
  screen->on_click_buttonReward();  // the button hides once claimed
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 100);
  // Two popups belong to the two rewards of a single claim. If the second call had paid out again
  // there would be four, and the coins would have risen by 200.
  EXPECT_EQ(side.rewardPopups.size(), 2u);
  EXPECT_EQ(page(screen->resNode.get(), 0), 1);
}

TEST_F(QuestScreen, OnlyTheRefreshPointsAdSuccessReRolls) {
  start();
  useFreeReRoll();
  screen = openQuests();
  // A copy, since the re-roll changes the manager's own list.
  const auto before = mgrDailyQuest::weekList;
  // The success event reaches this screen for other points too, so it must compare the name:
  // "sign_item" changes nothing, "refresh_week" brings the new set.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"sign_item", std::nullopt, false});
  EXPECT_EQ(mgrDailyQuest::weekList, before);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, AdvUserData{"refresh_week", std::nullopt, false});
  EXPECT_NE(mgrDailyQuest::weekList, before);
  EXPECT_EQ(week(0)->questDb->id, mgrDailyQuest::weekList[0]);
}

TEST_F(QuestScreen, AdButtonRequestsTheVideoAndReRollsOnlyOnItsSuccess) {
  start();
  useFreeReRoll();
  screen = openQuests();
  const auto before = mgrDailyQuest::weekList;
  click(screen->buttonRefreshAd);
  ASSERT_EQ(sdk->requestsOf("/c/openAdv").size(), 1u);
  EXPECT_EQ(sdk->requestsOf("/c/openAdv")[0]["data"]["advId"], "video_refresh_week");
  // A failed video must leave the quests alone. The success sent next for the same point does
  // re-roll, so it is the code that decides.
  answerAd("/c/openAdvResult", 0);
  EXPECT_EQ(mgrDailyQuest::weekList, before);
  answerAd("/c/openAdvResult", 1);
  EXPECT_NE(mgrDailyQuest::weekList, before);
}

TEST_F(QuestScreen, ConfirmedAdInItsCoolDownShowsTheTipAndNoQuestion) {
  // Both settings are put in place before the start: ads ask for confirmation first, and this
  // video gets a cool-down of 30 seconds.
  db::vex_db::b_adv_confirm = true;
  db::vex_db::ad_video_cds[13] = 30;
  start();
  useFreeReRoll();
  screen = openQuests();
  mgrAdv::dispatchAdv(Panel_DailyQuest::kRefreshAdPoint, std::nullopt, true, false);  // starts the cool-down
  // Counted after the request that started the cool-down, so any later rise would come from the
  // clicks below.
  const size_t requests = sdk->requestsOf("/c/openAdv").size();
  click(screen->buttonRefreshAd);
  EXPECT_EQ(tips, std::vector<std::string>{mgrAdv::kAdCdTip});
  // The cool-down is checked before the question is asked, so the player is not asked to confirm
  // an ad that cannot be shown yet.
  EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);

  // 31 seconds is just past the cool-down of 30, so the same click now gets as far as the
  // question.
  runSeconds(31);
  click(screen->buttonRefreshAd);
  runFrames(60);
  auto dialog = Director::findPanel<PanelDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(sdk->requestsOf("/c/openAdv").size(), requests);  // asked first
}

}  // namespace
