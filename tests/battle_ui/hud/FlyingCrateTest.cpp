// The flying crate on a running battle: as many crates as the remote configuration allows, the
// first after the start delay when both its ad points are active, later ones after each offer
// closes; the offer screen pauses the battle, rewards once and re-arms the crate when it goes.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/hud/Panel_gamebox.h"
#include "battle_ui/levelup/Panel_shengji.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/data/AdTables.h"
#include "framework/data/vex_db.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

class FlyingCrate : public hud_test::HudTest {
 protected:
  void TearDown() override {
    db::vex_db::resetToDefaults();
    HudTest::TearDown();
  }
  void open(int count, int startTime = 10, const platform::Json& patch = platform::Json::object()) {
    db::vex_db::game_box_count = count;
    db::vex_db::game_box_start_time = startTime;
    setUpBattle(patch);
    // The video and native ad types on, as the channel's start turns them.
    mgrAdv::advCnf[AdvType::video] = {};
    mgrAdv::advCnf[AdvType::embedded] = {};
    hud = openHud();
    box = hud->comGameBox;
  }
  // Frames run until the crate shows (at most `limit`), -1 when it did not.
  int framesUntilShown(int limit) {
    for (int i = 1; i <= limit; ++i) {
      runFrames(1);
      if (box->visible()) return i;
    }
    return -1;
  }
  // Taps the crate and closes its offer without watching; answers the frames the close took.
  void tapAndClose() {
    box->on_click_buttonClick();
    auto offer = Director::findPanel<Panel_gamebox>();
    ASSERT_TRUE(offer);
    runFrames(40);
    EXPECT_NE(GameManager::pauseFlag & PauseFlag::open_dialog, 0);
    offer->on_click_buttonClose();
    platform::Frame::runUntil([] { return !Director::isOpened<Panel_gamebox>(); }, 120);
    ASSERT_FALSE(Director::isOpened<Panel_gamebox>());
    EXPECT_EQ(GameManager::pauseFlag & PauseFlag::open_dialog, 0);
  }
  std::shared_ptr<PanelGame> hud;
  CustomGameBox* box = nullptr;
};

TEST_F(FlyingCrate, WithNoCrateCountNoCrateEverShows) {
  open(0);
  EXPECT_EQ(box->startCount, 0);
  EXPECT_EQ(framesUntilShown(12 * 60), -1);
}

TEST_F(FlyingCrate, TwoCratesTheFirstTenSecondsInTheSecondFiveAfterTheFirstOfferClosesNoneAfter) {
  open(2);
  ASSERT_EQ(box->startCount, 2);
  ASSERT_TRUE(mgrAdv::checkActive("game_box") && mgrAdv::checkActive("free_lvup2"));
  const int first = framesUntilShown(11 * 60);
  ASSERT_GT(first, 0);
  // The HUD's opening ran 10 frames of the 10 s.
  EXPECT_NEAR(first + 10, 600, 12);
  EXPECT_EQ(box->startCount, 1);
  // From (0, 200), its first leg under way.
  EXPECT_NEAR(box->x(), 0, 3);
  EXPECT_NEAR(box->y(), 200, 1);
  runFrames(300);  // half a leg to the right edge
  EXPECT_NEAR(box->x(), 512, 8);
  EXPECT_GE(box->y(), 100);
  EXPECT_LE(box->y(), 426);

  tapAndClose();
  EXPECT_FALSE(box->visible());
  const int second = framesUntilShown(6 * 60);
  EXPECT_NEAR(second, 300, 3);
  EXPECT_EQ(box->startCount, 0);

  tapAndClose();
  EXPECT_EQ(framesUntilShown(12 * 60), -1);
}

TEST_F(FlyingCrate, PointsInactiveAtTheStartMeanNoCrateInThatBattle) {
  open(2, 1, {{"adv_db", {{"free_lvup2", {{"defaultRate", 0}}}}}});
  EXPECT_FALSE(mgrAdv::checkActive("free_lvup2"));
  EXPECT_EQ(framesUntilShown(3 * 60), -1);
  mgrAdv::getAdvDb("free_lvup2")->defaultRate = 100;
  ASSERT_TRUE(mgrAdv::checkActive("free_lvup2"));
  EXPECT_EQ(framesUntilShown(3 * 60), -1);
  EXPECT_EQ(box->startCount, 2);
}

TEST_F(FlyingCrate, ASuccessOpensOneLevelUpOfferThenClosesTheCrateOfferTheBattleStaysPaused) {
  open(1, 1);
  ASSERT_GT(framesUntilShown(2 * 60), 0);
  int offers = 0;
  auto real = mgrSkill::screens.openLevelUp;
  mgrSkill::screens.openLevelUp = [&offers, real](const std::vector<std::string>& ids) {
    ++offers;
    if (real) real(ids);
  };
  box->on_click_buttonClick();
  auto offer = Director::findPanel<Panel_gamebox>();
  ASSERT_TRUE(offer);
  runFrames(40);

  AdvUserData other;
  other.advName = "free_box";
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, other);
  EXPECT_EQ(offers, 0);
  EXPECT_FALSE(offer->isClosing());

  AdvUserData won;
  won.advName = Panel_gamebox::kAdvName;
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, won);
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(Director::isOpened<Panel_shengji>());
  EXPECT_TRUE(offer->isClosing());
  // A second success before the close ends gives nothing more.
  QFEventDispatcher::DispatchEventImm(MSG::ADV_SHOW_SUC, won);
  EXPECT_EQ(offers, 1);
  platform::Frame::runUntil([] { return !Director::isOpened<Panel_gamebox>(); }, 120);
  ASSERT_FALSE(Director::isOpened<Panel_gamebox>());
  EXPECT_EQ(GameManager::pauseFlag & PauseFlag::open_dialog, 0);
  EXPECT_NE(GameManager::pauseFlag & PauseFlag::sheng_ji, 0);
  mgrSkill::screens.openLevelUp = real;
}

TEST_F(FlyingCrate, AnOfferClosingAfterTheHudReArmsNothing) {
  open(2, 1);
  ASSERT_GT(framesUntilShown(2 * 60), 0);
  box->on_click_buttonClick();
  auto offer = Director::findPanel<Panel_gamebox>();
  ASSERT_TRUE(offer);
  hud->close(true);
  runFrames(5);
  offer->on_click_buttonClose();
  platform::Frame::runUntil([] { return !Director::isOpened<Panel_gamebox>(); }, 120);
  EXPECT_FALSE(Director::isOpened<Panel_gamebox>());
  EXPECT_EQ(GameManager::pauseFlag & PauseFlag::open_dialog, 0);
}

}  // namespace
