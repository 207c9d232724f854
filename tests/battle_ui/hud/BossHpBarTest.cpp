// The HUD's boss bar under a boss of the shipped content: placing a boss shows the bar full even
// when that boss is already hurt.
#include <gtest/gtest.h>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "platform/ui/GBasic.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

using BossBaseBar = hud_test::HudTest;

TEST_F(BossBaseBar, PlacingAHurtBossShowsTheBarFull) {
  setUpBattle();
  auto hud = openHud();
  auto boss = GameManager::Inst->createBoss("b_102");
  boss->setBornPosition({});
  EXPECT_TRUE(hud->bossHpBar->visible());
  EXPECT_FLOAT_EQ(hud->spriteBossHp->width(), PanelGame::kBossBarWidth);
  boss->hurt(boss->curHp() / 2, 1, 0);
  EXPECT_NEAR(hud->spriteBossHp->width(), PanelGame::kBossBarWidth / 2, 1);
  boss->setBornPosition({});
  EXPECT_LT(boss->leftHpPercent(), 1);
  EXPECT_FLOAT_EQ(hud->spriteBossHp->width(), PanelGame::kBossBarWidth);
  boss->dead();
  EXPECT_FALSE(hud->bossHpBar->visible());
}

}  // namespace
