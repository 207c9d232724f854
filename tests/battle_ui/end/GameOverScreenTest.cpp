// The game-over screen: the outcome title, the day reached in tower defence, the coin multiplier
// bar on unscaled time, the "more_coin" reward (once per screen), the pause bit nothing clears,
// and Close towards the result screen.
#include <gtest/gtest.h>

#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/PauseFlag.h"
#include "channel/ads/mgrAdv.h"
#include "battle_ui/end/Panel_gameover.h"
#include "battle_ui/end/Panel_jieguo.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelDialog.h"
#include "platform/codec/Format.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "tests/battle_ui/end/EndScreensFixture.h"

namespace {

class GameOverScreen : public end_test::EndScreensTest {
 protected:
  // A won battle's game-over screen with `total` coins collected.
  std::shared_ptr<Panel_gameover> openOver(int total, bool won = true) {
    GameManager::totalCoin = total;
    return open<Panel_gameover>(std::any(won));
  }
  // Runs until the bar has run `seconds` of unscaled time, then presses the ad button.
  void pressAfter(Panel_gameover& screen, float seconds) {
    platform::Frame::runUntil([&] { return platform::Time::unscaledTime() - screen.startTime >= seconds; }, 600);
    click(screen.buttonAdCoin);
  }
  // With the confirmation switch on, a won battle's screen whose ad button was pressed: the
  // question is open.
  std::shared_ptr<Panel_gameover> openOverAndAsk() {
    startBattle();
    db::vex_db::b_adv_confirm = true;
    auto screen = openOver(10);
    click(screen->buttonAdCoin);
    return screen;
  }
  static std::string countText(Panel_gameover& screen) {
    return dynamic_cast<platform::ui::GTextField*>(screen.buttonAdCoin->getChild("count"))->text();
  }
  // Pressed `seconds` after the bar started, the button shows and keeps `multiplier`.
  void expectPressedMultiplier(float seconds, int multiplier) {
    startBattle();
    auto screen = openOver(30);
    ASSERT_TRUE(screen->isStart);
    pressAfter(*screen, seconds);
    EXPECT_FALSE(screen->isStart);
    EXPECT_EQ(screen->rateIndex + 2, multiplier);
    EXPECT_EQ(screen->buttonAdCoin->title(), ObjExtentions::Lang(Panel_gameover::kRateTextId) + std::to_string(multiplier));
    EXPECT_EQ(countText(*screen), "+" + std::to_string(30 * multiplier));
    // Frozen: later frames keep the step.
    runFrames(30);
    EXPECT_EQ(screen->rateIndex + 2, multiplier);
  }
};

TEST_F(GameOverScreen, AnInactivePointHidesTheOfferAndTheTitleFollowsTheOutcome) {
  startBattle({{"adv_db", {{"more_coin", nullptr}}}});
  auto won = openOver(100, true);
  EXPECT_FALSE(won->groupAdCoin->visible());
  EXPECT_FALSE(won->buttonAdCoin->isShown());
  EXPECT_FALSE(won->textAwardCoin->visible());
  EXPECT_FALSE(won->isStart);
  EXPECT_TRUE(won->titleWin->visible());
  EXPECT_FALSE(won->titleLose->visible());
  // A normal map shows no day.
  EXPECT_FALSE(won->textDay->visible());
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::skill_fzq);
}

TEST_F(GameOverScreen, PressedOneSecondAfterTheBarStartsTheMultiplierIsTwo) { expectPressedMultiplier(1.0f, 2); }

TEST_F(GameOverScreen, PressedAtOnePointFourSecondsTheMultiplierIsFive) { expectPressedMultiplier(1.4f, 5); }

TEST_F(GameOverScreen, ASuccessAtFivePaysFourTimesTheTotalOnce) {
  startBattle();
  auto screen = openOver(40);
  pressAfter(*screen, 1.4f);
  ASSERT_EQ(screen->rateIndex, 3);
  const int before = coins();
  adSuccess("revieve");
  EXPECT_EQ(coins(), before);
  adSuccess(Panel_gameover::kAdvName);
  EXPECT_EQ(coins(), before + 4 * 40);
  EXPECT_EQ(GameManager::totalCoin, 200);
  EXPECT_FALSE(screen->groupAdCoin->visible());
  EXPECT_TRUE(screen->textAwardCoin->visible());
  EXPECT_EQ(screen->textAwardCoin->text(), platform::codec::formatText(ObjExtentions::Lang("3"), 200));
  // A second request in flight that also succeeds pays nothing more.
  adSuccess(Panel_gameover::kAdvName);
  EXPECT_EQ(coins(), before + 4 * 40);
  EXPECT_EQ(GameManager::totalCoin, 200);
}

TEST_F(GameOverScreen, WithConfirmationOnTheBarRunsUntilTheQuestionIsAnsweredYes) {
  auto screen = openOverAndAsk();
  auto question = find<PanelDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->text_desc->text(), Panel_gameover::kAdvQuestion);
  EXPECT_TRUE(screen->isStart);
  click(question->button_yes);
  EXPECT_FALSE(screen->isStart);
}

TEST_F(GameOverScreen, AQuestionAnsweredAfterTheScreenWentTouchesNoScreen) {
  auto screen = openOverAndAsk();
  auto question = find<PanelDialog>();
  ASSERT_NE(question, nullptr);
  // The screen goes underneath the open question, and nothing holds it any more.
  screen->close(false);
  screen.reset();
  runFrames(40);
  ASSERT_EQ(find<Panel_gameover>(), nullptr);
  click(question->button_yes);
  EXPECT_EQ(find<PanelDialog>(), nullptr);
}

TEST_F(GameOverScreen, WithConfirmationOnAPointInItsCoolDownOnlyTips) {
  startBattle();
  db::vex_db::b_adv_confirm = true;
  db::vex_db::ad_video_cds = std::vector<int>(21, 30);
  mgrAdv::hotfixVex();
  auto screen = openOver(10);
  mgrAdv::dispatchAdv(Panel_gameover::kAdvName, std::nullopt, true, false);  // starts its cool-down
  ASSERT_FALSE(mgrAdv::checkCd(Panel_gameover::kAdvName));
  std::vector<std::string> tips;
  CommonLisener probe;
  QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &probe, [&tips](const std::any& p) {
    if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
  });
  click(screen->buttonAdCoin);
  QFEventDispatcher::RemoveEvent(&probe);
  EXPECT_EQ(tips, std::vector<std::string>{mgrAdv::kAdCdTip});
  EXPECT_EQ(find<PanelDialog>(), nullptr);
  EXPECT_TRUE(screen->isStart);
}

TEST_F(GameOverScreen, ANothingTotalAddsNothing) {
  startBattle();
  auto screen = openOver(0);
  pressAfter(*screen, 1.4f);
  const int before = coins();
  adSuccess(Panel_gameover::kAdvName);
  EXPECT_EQ(coins(), before);
  EXPECT_EQ(GameManager::totalCoin, 0);
  EXPECT_EQ(screen->textAwardCoin->text(), platform::codec::formatText(ObjExtentions::Lang("3"), 0));
}

TEST_F(GameOverScreen, TowerDefenceShowsTheDayReached) {
  startBattle(platform::Json::object(), "301");
  ASSERT_TRUE(GameManager::isTaFangMode);
  auto* dayNight = GameManager::Inst->monCreaterDayNight.get();
  const int wave = dayNight ? dayNight->curWaveIdx : -1;
  auto screen = openOver(0, false);
  EXPECT_TRUE(screen->textDay->visible());
  EXPECT_EQ(screen->textDay->text(), platform::codec::formatText(ObjExtentions::Lang("1"), wave + 1));
  EXPECT_TRUE(screen->titleLose->visible());
  EXPECT_FALSE(screen->titleWin->visible());
}

TEST_F(GameOverScreen, ClosingOpensTheResultScreenWithTheOutcomeAndLeavesThePause) {
  startBattle();
  auto screen = openOver(10, true);
  click(screen->buttonClose);
  EXPECT_EQ(find<Panel_gameover>(), nullptr);
  auto result = find<Panel_jieguo>();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->success());
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::skill_fzq);
}

}  // namespace
