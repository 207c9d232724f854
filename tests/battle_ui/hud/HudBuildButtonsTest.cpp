// The HUD's build buttons on the dead map: the price is read at each tap and paid only once the
// tower stands under the hero; a refused cell costs nothing; picked towers fill the buttons in
// order, each growing in 0.1 s after the one before.
#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/entity/EntityBuilding.h"
#include "battle_ui/towerdefence/Panel_tower_select.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/data/RoleTables.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrMap.h"
#include "tests/battle_ui/HudFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Each test opens the HUD through openDeadMap, taps a build button and checks three things: the
// number of buildings, the gems left and the messages sent. The tips list gathers the texts shown
// to the player.
class HudBuildButtons : public hud_test::HudTest {
 protected:
  // The HUD on dead map 301 with the tower-defence hero; tower 3101 costs `price` gems there.
  std::shared_ptr<PanelGame> openDeadMap(int price) {
    // The price comes from the costExp field of the tower's role row, so it has to be patched in
    // before the battle is prepared.
    setUpBattle({{"role_db", {{"3101", {{"costExp", price}}}}}});
    compose::BattleStart s;
    s.mapId = "301";
    s.heroId = "300";
    EXPECT_TRUE(compose::prepareBattle(s));
    auto hud = Director::openPanel<PanelGame>();
    runFrames(10);
    EXPECT_TRUE(hud->isLoaded());
    if (auto pick = Director::findPanel<Panel_tower_select>()) pick->close(true);
    runFrames(1);
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so only tips sent as std::string are recorded.
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener, [this](const std::any& p) {
      if (const auto* text = std::any_cast<std::string>(&p)) tips.push_back(*text);
    });
    // Watched only once the HUD is open, so the counts in the tests start from the taps.
    watch(MSG::GAME_ADD_CUSTOM_TOWER);
    return hud;
  }
  static size_t buildings() { return GameManager::Inst->buildingList.size(); }
  std::vector<std::string> tips;
};

TEST_F(HudBuildButtons, TooFewGemsTipsAndASecondTapOnTheSameCellIsRefusedForFree) {
  auto hud = openDeadMap(6);
  CustomBtnBuildTower* button = hud->btnBuildTowers[0];
  button->setTowerId("3101", 0.1f);
  EXPECT_EQ(button->textPrice->text(), "6");
  EXPECT_EQ(button->spriteIcon->url(), button->towerDb->icon);
  const size_t before = buildings();

  // Half a gem short of the price of 6. Gems are a float, so rounding 5.5 up before comparing
  // would wrongly let this tap build.
  GameManager::curDiamond = 5.5f;
  button->onClickBtn();
  EXPECT_EQ(tips, std::vector<std::string>{"宝石不足"});
  EXPECT_EQ(buildings(), before);
  EXPECT_FLOAT_EQ(GameManager::curDiamond, 5.5f);

  GameManager::curDiamond = 10;
  runFrames(40);  // grown: the tap goes through the button itself
  ASSERT_TRUE(testing_support::UiDriver::click(button));
  EXPECT_EQ(buildings(), before + 1);
  EXPECT_FLOAT_EQ(GameManager::curDiamond, 4);
  EXPECT_EQ(seenCount(std::string(MSG::GAME_ADD_CUSTOM_TOWER)), 1);

  // The hero has not moved, so the cell under it holds the tower just built. The gems go back to
  // 10, more than the price of 6, so only the taken cell can be the reason for the refusal.
  tips.clear();
  GameManager::curDiamond = 10;
  button->onClickBtn();
  EXPECT_EQ(tips, std::vector<std::string>{"无法建造"});
  EXPECT_EQ(buildings(), before + 1);
  EXPECT_FLOAT_EQ(GameManager::curDiamond, 10);
  EXPECT_EQ(seenCount(std::string(MSG::GAME_ADD_CUSTOM_TOWER)), 1);
}

TEST_F(HudBuildButtons, APriceOfNothingBuildsWithoutGems) {
  auto hud = openDeadMap(0);
  CustomBtnBuildTower* button = hud->btnBuildTowers[0];
  button->setTowerId("3101", 0.1f);
  // Gems and price are both 0, so the check has to accept an equal amount and not ask for more
  // than the price.
  GameManager::curDiamond = 0;
  const size_t before = buildings();
  button->onClickBtn();
  EXPECT_EQ(buildings(), before + 1);
  EXPECT_FLOAT_EQ(GameManager::curDiamond, 0);
  EXPECT_TRUE(tips.empty());
}

TEST_F(HudBuildButtons, ATowerBuiltThereTakesTheCollectedTowerSkillsThatListIt) {
  auto hud = openDeadMap(0);
  auto* gm = GameManager::Inst;
  mgrSkill::getSkill("2003")->includeTower = {"3101"};
  mgrSkill::getSkill("2002")->includeTower = {"3102"};
  // Recorded before the tap, because the skills are looked for right after it, without a frame in
  // between.
  gm->towerSkillRecord = {"2003", "2002"};
  CustomBtnBuildTower* button = hud->btnBuildTowers[0];
  button->setTowerId("3101", 0.1f);
  button->onClickBtn();
  ASSERT_FALSE(gm->buildingList.empty());
  // A new building goes to the end of the list. The id check below makes sure that this is the
  // tower and not the core, which is a building too.
  const auto& tower = gm->buildingList.back();
  ASSERT_EQ(tower->roleDb->id, "3101");
  EXPECT_TRUE(tower->containsSkill("2003"));
  EXPECT_FALSE(tower->containsSkill("2002")) << "a skill for another tower";
  gm->towerSkillRecord.clear();
}

TEST_F(HudBuildButtons, ThreePicksGrowButtonsOneToThreeInTurnAndHideTheRest) {
  auto hud = openDeadMap(6);
  // The empty second pick is skipped and leaves no gap: the three real ids land on buttons 0, 1
  // and 2.
  mgrMap::selectTowerIds = {"3101", "", "3110", "3111"};
  QFEventDispatcher::DispatchEventImm(MSG::TOWER_SELECT);
  const auto& b = hud->btnBuildTowers;
  EXPECT_EQ(b[0]->towerId, "3101");
  EXPECT_EQ(b[1]->towerId, "3110");
  EXPECT_EQ(b[2]->towerId, "3111");
  for (int k = 3; k < 6; ++k) EXPECT_FALSE(b[static_cast<size_t>(k)]->visible()) << k;
  // Frames at 60 a second: just after 0.3, 0.4 and 0.5 s each next button starts growing.
  const int starts[] = {18, 24, 30};
  // Frames run since the pick. Each round stops one frame before the start, then one after it: 17
  // and 19 for the first button, 23 and 25 for the second, 29 and 31 for the third.
  int frame = 0;
  for (int k = 0; k < 3; ++k) {
    runFrames(starts[k] - 1 - frame);
    frame = starts[k] - 1;
    EXPECT_FLOAT_EQ(b[static_cast<size_t>(k)]->scaleX(), 0) << "button " << k + 1 << " early";
    runFrames(2);
    frame += 2;
    EXPECT_GT(b[static_cast<size_t>(k)]->scaleX(), 0) << "button " << k + 1 << " late";
    EXPECT_TRUE(b[static_cast<size_t>(k)]->visible());
  }
  runFrames(30);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[static_cast<size_t>(k)]->scaleX(), 1, 1e-3);
  // The picks are static and outlive this HUD, so they are emptied for the next test.
  mgrMap::selectTowerIds.clear();
}

}  // namespace
