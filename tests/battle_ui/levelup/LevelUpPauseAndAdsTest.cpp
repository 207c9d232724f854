// The level-up screen's pause bit and close message, its confirmed ad requests, and a reroll
// that draws nothing.
#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "channel/ads/mgrAdv.h"
#include "channel/screens/Panel_guanxingdianji.h"
#include "combat/skill/mgrSkill.h"
#include "framework/audio/mgrSound.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelDialog.h"
#include "platform/core/Log.h"
#include "tests/battle_ui/levelup/LevelUpFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

// Runs the level-up screen over a started battle and checks how it stops the battle clock, asks
// for ads and treats its offer. Each test starts the battle, then opens the screen on three fixed
// ids, so no random draw decides what stands on it. Battle state is read from GameManager,
// cool-downs from mgrAdv::checkCd and tips from the fixture's recording. Cool-down lengths are
// written to db::vex_db and followed by mgrAdv::hotfixVex before a button is tapped.
class LevelUpPauseAndAds : public levelup_test::LevelUpTest {};

TEST_F(LevelUpPauseAndAds, ConstructionPausesAndDisposalResumesBeforeTheCloseMessage) {
  startBattle();
  ASSERT_FALSE(GameManager::pauseFlag & PauseFlag::sheng_ji);
  auto screen = Director::openPanel<Panel_shengji>(std::vector<std::string>{"1002", "2001", "2002"}, nullptr);
  // No frame has run yet, so the pause bit checked next comes from construction and not from
  // loading: the battle stands still while the view is being built.
  EXPECT_FALSE(screen->isLoaded());
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::sheng_ji);
  platform::Frame::runUntil([&] { return screen->isLoaded(); }, 120);
  const float time = GameManager::gameTime;
  runFrames(30);
  EXPECT_EQ(GameManager::gameTime, time);

  struct AtClose {
    // The start values are the opposite of what is expected, so a message that never arrives fails
    // all three checks.
    bool heard = false, paused = true, viewGone = false;
  } at;
  // The state is read inside the handler because only there the order shows: a frame later the bit
  // is clear and the view gone whichever came first.
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, &listener, [&](const std::any&) {
    at.heard = true;
    at.paused = GameManager::pauseFlag & PauseFlag::sheng_ji;
    at.viewGone = screen->resTransform() == nullptr;
  });
  screen->close(false);
  runFrames(1);
  EXPECT_TRUE(at.heard);
  EXPECT_FALSE(at.paused);
  EXPECT_TRUE(at.viewGone);
  runFrames(30);
  EXPECT_GT(GameManager::gameTime, time);
}

TEST_F(LevelUpPauseAndAds, ConfirmedAdButtonsTipInTheirCoolDownAndAskOtherwise) {
  struct Case {
    const char* point;
    const char* question;
    // A pointer to member lets the table name a button before its screen exists; it is resolved on
    // the new screen of each round.
    platform::ui::GButton* Panel_shengji::*button;
  };
  const Case cases[] = {
      {Panel_shengji::kGetAllAdPoint, "是否觀看視頻獲得全部增強", &Panel_shengji::buttonGetAll},
      {Panel_shengji::kRndAdPoint, "是否觀看視頻重隨一次", &Panel_shengji::buttonRndAgain},
  };
  startBattle();
  db::vex_db::b_adv_confirm = true;
  // The same value in all 21 entries makes the test independent of which entry a point reads.
  db::vex_db::ad_video_cds = std::vector<int>(21, 30);
  mgrAdv::hotfixVex();
  for (const auto& c : cases) {
    auto screen = open({"1002", "2001", "2002"});
    // Out of its cool-down: the question, and no request until it is answered.
    ASSERT_TRUE(UiDriver::click((*screen).*c.button)) << c.point;
    runFrames(60);
    auto dialog = Director::findPanel<PanelDialog>();
    ASSERT_NE(dialog, nullptr) << c.point;
    // A request would have started the cool-down, so a point still out of it shows that the tap
    // only asked.
    EXPECT_TRUE(mgrAdv::checkCd(c.point)) << c.point;
    EXPECT_EQ(dialog->text_desc->text(), c.question);
    dialog->close(true);
    runFrames(2);

    // In its cool-down: only the tip.
    mgrAdv::dispatchAdv(c.point, std::nullopt, true, false);
    ASSERT_FALSE(mgrAdv::checkCd(c.point));
    // The comparison below wants exactly one tip, so those of the previous round have to go first.
    tips.clear();
    ASSERT_TRUE(UiDriver::click((*screen).*c.button)) << c.point;
    runFrames(60);
    EXPECT_EQ(tips, std::vector<std::string>{mgrAdv::kAdCdTip}) << c.point;
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr) << c.point;
    screen->close(true);
    runFrames(1);
  }
}

TEST_F(LevelUpPauseAndAds, WithoutConfirmationTheAdIsRequestedAtOnce) {
  startBattle();
  auto screen = open({"1002", "2001", "2002"});
  ASSERT_TRUE(mgrAdv::checkCd(Panel_shengji::kRndAdPoint));
  // With a cool-down of some length a request leaves a trace that checkCd can report; it is set
  // after the check that the point starts out of its cool-down.
  db::vex_db::ad_video_cds = std::vector<int>(21, 30);
  mgrAdv::hotfixVex();
  ASSERT_TRUE(UiDriver::click(screen->buttonRndAgain));
  // The request started the point's cool-down; no question was asked.
  EXPECT_FALSE(mgrAdv::checkCd(Panel_shengji::kRndAdPoint));
  runFrames(60);
  EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
}

TEST_F(LevelUpPauseAndAds, ARerollThatDrawsNothingKeepsTheCards) {
  startBattle();
  // With two rerolls, spending one leaves 1, which differs from both an untouched count and an
  // emptied one.
  hero().reselectValue = 2;
  auto screen = open({"1002", "2001", "2002"});
  const auto shown = cards(*screen);
  mgrSkill::skillListInGame.clear();  // nothing left to draw
  ASSERT_TRUE(UiDriver::click(screen->buttonRetry));
  EXPECT_EQ(cards(*screen), shown);
  EXPECT_EQ(screen->skillIdList, (std::vector<std::string>{"1002", "2001", "2002"}));
  // The reroll is spent all the same.
  EXPECT_EQ(hero().reselectValue, 1);
  // The ad reroll meets the same empty catalogue and keeps the cards too.
  adShown(MSG::ADV_SHOW_SUC, Panel_shengji::kRndAdPoint);
  EXPECT_EQ(cards(*screen), shown);
  EXPECT_FALSE(closed(screen));
}

TEST_F(LevelUpPauseAndAds, OpeningPlaysTheLevelUpSoundAndMayOfferTheTapToFillPopup) {
  startBattle();
  db::vex_db::b_confuse_click_ratio = 100;
  db::vex_db::b_confuse_frezen_duration = 0;
  auto screen = open({"1002", "2001", "2002"});
  runFrames(5);
  // The key is counted first because operator[] on a missing key would insert an empty entry.
  ASSERT_TRUE(mgrSound::clipCache.count(Panel_shengji::kSound));
  EXPECT_NE(mgrSound::clipCache[Panel_shengji::kSound], nullptr);
  EXPECT_NE(Director::findPanel<Panel_guanxingdianji>(), nullptr);
  EXPECT_FALSE(closed(screen));
  // The sound table's level-up row names a file that ships too.
  mgrSound::playSoundById("levelup");
  runFrames(5);
  EXPECT_NE(mgrSound::clipCache["levelup.ogg"], nullptr);
}

}  // namespace
