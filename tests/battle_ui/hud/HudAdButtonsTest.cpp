// The HUD's four ad buttons: the request and the button's own pause bit at once, or the question
// first with confirmation on (the tip while the point cools down); nothing under any pause bit;
// developer mode sends all but the chest to the cheat list; each answer's reward and bit; a
// request the ad manager refuses leaves the battle running.
#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "battle_ui/levelup/Panel_shengji.h"
#include "battle_ui/pause/Panel_zanting.h"
#include "channel/ads/mgrAdv.h"
#include "framework/data/GConst.h"
#include "framework/data/vex_db.h"
#include "framework/ui/PanelDialog.h"
#include "framework/ui/mgrAlert.h"
#include "platform/core/Time.h"
#include "platform/ui/GButton.h"
#include "channel/records/AdvUserData.h"
#include "platform/scene/GameObject.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// One row per HUD ad button, so the tests can run the same steps over all four. click and button
// are pointers to members of PanelGame: they name a handler and a field before any HUD exists, and
// .* binds them to the live one inside the loops. cheat is true where developer mode diverts the
// click to the cheat list.
struct AdButtonCase {
  const char* point;
  int bit;
  const char* question;
  void (PanelGame::*click)();
  platform::ui::GButton* PanelGame::*button;
  bool cheat;
};

// Keep the order: two tests pick rows by index, kButtons[0] for the level-up and kButtons[1] for
// the chest.
const AdButtonCase kButtons[] = {
    {"free_lvup", PauseFlag::free_lvup, "是否觀看視頻升級", &PanelGame::on_click_buttonAdLvup, &PanelGame::buttonAdLvup, true},
    {"free_box", PauseFlag::free_box, "是否觀看視頻獲得寶箱", &PanelGame::on_click_buttonAdBox, &PanelGame::buttonAdBox, false},
    {"auto_pickup", PauseFlag::auto_pickup, "是否觀看廣告自動拾取", &PanelGame::on_click_buttonAdAutoPickup,
     &PanelGame::buttonAdAutoPickup, true},
    {"speed_x2", PauseFlag::speed_x2, "是否觀看視頻獲得二倍速", &PanelGame::on_click_buttonAdx2, &PanelGame::buttonAdx2, true},
};

// Tests see a request through checkCd, which turns false once the point cools down, and send the
// ad's answer themselves with adShown.
class HudAdButtons : public hud_test::HudTest {
 protected:
  // The HUD on map 1, then the ad manager (so the start offer is not made); tips are recorded.
  void start(const platform::Json& patch = platform::Json::object()) {
    setUpBattle(patch);
    hud = openHud();
    ASSERT_TRUE(hud && hud->isLoaded());
    ads = platform::GameObject::create("Ads");
    ads->addComponent<mgrAdv>();
    runFrames(1);
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // payload that is not a std::string is skipped.
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
    // Every request starts a cool-down, so a request shows as a point cooling down.
    db::vex_db::ad_video_cds = std::vector<int>(21, 30);
    mgrAdv::hotfixVex();
    runFrames(1);
    // A leftover bit would make every click a no-op and break the tests that compare the whole
    // flag with one bit.
    ASSERT_EQ(GameManager::pauseFlag, 0);
  }
  // Calls the handler directly, so the click does not depend on the button being visible.
  void click(const AdButtonCase& c) { ((*hud).*c.click)(); }
  // Plays the ad's answer for a point. The dispatch is immediate, which is why callers can check
  // the pause flag on the next line without running a frame.
  static void adShown(std::string_view msg, const std::string& point) {
    QFEventDispatcher::DispatchEventImm(msg, AdvUserData{point, std::nullopt, false});
  }
  std::shared_ptr<PanelGame> hud;
  platform::Ptr<platform::GameObject> ads;
  std::vector<std::string> tips;
};

TEST_F(HudAdButtons, WithoutConfirmationTheRequestAndTheBitComeAtOnceAndAFailureClearsTheBit) {
  start();
  for (const auto& c : kButtons) {
    ASSERT_TRUE(mgrAdv::checkCd(c.point)) << c.point;
    click(c);
    EXPECT_FALSE(mgrAdv::checkCd(c.point)) << c.point << " was not requested";
    // Compares the whole flag, so a bit left over from the previous row would fail here too.
    EXPECT_EQ(GameManager::pauseFlag, c.bit) << c.point;
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
    ((*hud).*c.button)->setVisible(true);
    adShown(BASE_MSG::ADV_SHOW_FAIL, c.point);
    EXPECT_EQ(GameManager::pauseFlag, 0) << c.point;
    EXPECT_TRUE(logs.contains(std::string("on msg adv fail:") + c.point));
    EXPECT_TRUE(((*hud).*c.button)->visible()) << c.point << ": a failure keeps the button";
  }
}

TEST_F(HudAdButtons, WithConfirmationACoolingPointTipsAndAnotherAsksAndNoLeavesTheBattleRunning) {
  start();
  db::vex_db::b_adv_confirm = true;
  for (const auto& c : kButtons) {
    click(c);
    runFrames(40);
    auto dialog = Director::findPanel<PanelDialog>();
    ASSERT_TRUE(dialog) << c.point;
    EXPECT_EQ(dialog->text_desc->text(), c.question);
    EXPECT_TRUE(mgrAdv::checkCd(c.point)) << c.point << ": requested before the answer";
    ASSERT_TRUE(testing_support::UiDriver::click(dialog->button_no));
    runFrames(40);
    EXPECT_EQ(GameManager::pauseFlag, 0) << c.point;
    EXPECT_TRUE(mgrAdv::checkCd(c.point));

    // Requests the ad without the HUD, which starts the cool-down the next click has to run into.
    mgrAdv::dispatchAdv(c.point, std::nullopt, true, false);
    tips.clear();
    click(c);
    runFrames(5);
    // Comparing the whole list demands exactly one tip: none or a repeated one fails.
    EXPECT_EQ(tips, std::vector<std::string>{mgrAdv::kAdCdTip}) << c.point;
    EXPECT_EQ(GameManager::pauseFlag, 0) << c.point;
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
  }
}

TEST_F(HudAdButtons, AClickUnderAnyPauseBitDoesNothing) {
  start();
  // This bit belongs to none of the four buttons, so the clicks must be blocked by any pause, not
  // just by their own.
  GameManager::pause(PauseFlag::zan_ting);
  for (const auto& c : kButtons) {
    click(c);
    EXPECT_TRUE(mgrAdv::checkCd(c.point)) << c.point;
    EXPECT_EQ(GameManager::pauseFlag, PauseFlag::zan_ting) << c.point;
  }
  GameManager::resume(PauseFlag::zan_ting);
}

TEST_F(HudAdButtons, DeveloperModeOpensTheCheatListForAllButTheChest) {
  start();
  int cheats = 0;
  // The hook is static and captures a local by reference, so it has to be cleared before the test
  // returns.
  mgrAlert::gameDebugList = [&cheats] { ++cheats; };
  GConst::daren_mode = true;
  for (const auto& c : kButtons) {
    const int before = cheats;
    click(c);
    EXPECT_EQ(cheats - before, c.cheat ? 1 : 0) << c.point;
    // A diverted click requests nothing, so its point stays ready (true, true); the chest still
    // requests its ad and cools down (false, false).
    EXPECT_EQ(mgrAdv::checkCd(c.point), c.cheat) << c.point;
    // The chest's click sets its bit even in developer mode. Left set, it would block the clicks
    // of the two rows after it.
    GameManager::resume(c.bit);
  }
  GConst::daren_mode = false;
  mgrAlert::gameDebugList = nullptr;
}

TEST_F(HudAdButtons, EachSuccessGivesItsRewardAndClearsItsBit) {
  start();
  for (const auto& c : kButtons) {
    ((*hud).*c.button)->setVisible(true);
    click(c);
    ASSERT_EQ(GameManager::pauseFlag, c.bit);
    adShown(BASE_MSG::ADV_SHOW_SUC, c.point);
    // Tests only this bit, because the level-up reward opens an offer that holds a bit of its own.
    EXPECT_FALSE(GameManager::pauseFlag & c.bit) << c.point;
    EXPECT_EQ(((*hud).*c.button)->visible(), std::string(c.point) == "auto_pickup") << c.point;
    runFrames(40);
    // The level-up offer holds its own bit until it is closed.
    if (auto up = Director::findPanel<Panel_shengji>()) {
      EXPECT_STREQ(c.point, "free_lvup");
      EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::sheng_ji);
      up->close(true);
      runFrames(2);
    }
    // Starts the next row unpaused; otherwise its click would be ignored.
    GameManager::pauseFlag = 0;
  }
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 2);
  // Another point's answer is not the HUD's.
  adShown(BASE_MSG::ADV_SHOW_FAIL, "rnd_skill");
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

TEST_F(HudAdButtons, ALevelUpWonWhileThePauseScreenIsOpenWaitsForBothScreens) {
  start();
  click(kButtons[0]);
  auto pause = Director::openPanel<Panel_zanting>();
  runFrames(40);
  ASSERT_TRUE(pause->isLoaded());
  adShown(BASE_MSG::ADV_SHOW_SUC, "free_lvup");
  runFrames(40);
  auto up = Director::findPanel<Panel_shengji>();
  ASSERT_TRUE(up);
  up->close(true);
  runFrames(5);
  // Each holder clears only its own bit, so closing the level-up offer leaves the pause screen's
  // bit standing.
  EXPECT_TRUE(GameManager::isPause()) << "the pause screen still holds the battle";
  ASSERT_TRUE(testing_support::UiDriver::click(pause->buttonContinue));
  runFrames(5);
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

TEST_F(HudAdButtons, ARefusedRequestLeavesNoBit) {
  // The chest point is missing from the configuration: the ad manager refuses it.
  start({{"adv_db", {{"free_box", nullptr}}}});
  click(kButtons[1]);
  // An accepted request sets the bit within the click itself, so no frame is needed to see that a
  // refused one leaves none.
  EXPECT_EQ(GameManager::pauseFlag, 0);
}

}  // namespace
