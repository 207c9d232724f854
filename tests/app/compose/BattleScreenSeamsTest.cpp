// The channel's battle screens as the composition wires them into a running battle: the battle's
// changed-items step offers the tap-to-fill popup, which pauses the battle with its own bit.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "channel/screens/Panel_guanxingdianji.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

using db::vex_db;

class BattleScreenSeams : public hud_test::HudTest {};

TEST_F(BattleScreenSeams, TheChangedItemsStepOffersTheTapToFillPopup) {
  setUpBattle();
  auto hud = openHud();
  vex_db::b_confuse_click_ratio = 100;
  vex_db::b_confuse_frezen_duration = 0;
  vex_db::b_confuse_click_cd = 10;
  // Nothing changed yet: nothing is offered.
  runSeconds(0.5f);
  EXPECT_FALSE(Director::findPanel<Panel_guanxingdianji>());

  GameManager::Inst->addItem("2", 1);
  runSeconds(0.3f);
  EXPECT_TRUE(Director::findPanel<Panel_guanxingdianji>());
  EXPECT_NE(GameManager::pauseFlag & PauseFlag::guang_xing_dian_ji, 0);
}

}  // namespace
