// The HUD's battle controls on the dead map: start-now pays the part of the free time left as
// experience (rounded half to even, nothing below 1 and nothing for a row without free time)
// with its rising tip; the recycle takes the nearest building but the core and pays its price
// back past the cap; the quest toggle ignores presses while it animates; the build buttons and
// their hint hand follow the picked towers.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "battle/actors/Hero.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/entity/EntityBuilding.h"
#include "battle_ui/towerdefence/Panel_tower_select.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "combat/tower/TowerKinds.h"
#include "framework/core/MSG.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrTower.h"
#include "progression/seams/ProgressionSeams.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

class HudBattleControls : public hud_test::HudTest {
 protected:
  // The HUD on dead map 301 with the tower-defence hero, its battle started.
  std::shared_ptr<PanelGame> openDeadMap() {
    setUpBattle();
    compose::BattleStart s;
    s.mapId = "301";
    s.heroId = "300";
    EXPECT_TRUE(compose::prepareBattle(s));
    // Experience gained here would open the recruit screen, which holds the battle.
    ProgressionSeams::screens.roleShop = [] {};
    auto hud = Director::openPanel<PanelGame>();
    runFrames(10);
    EXPECT_TRUE(hud->isLoaded());
    // The tower pick the map opens first is not what these tests look at.
    if (auto pick = Director::findPanel<Panel_tower_select>()) pick->close(true);
    runFrames(1);
    return hud;
  }
  static MonsterCreater& waves() { return *GameManager::Inst->monCreater; }
  // The previous wave's row set to `deltaTime` and `exp`, with `left` seconds of free time.
  static void freeTime(float left, int deltaTime, int exp) {
    auto& w = waves();
    w.waveInfoList.resize(std::max<size_t>(w.waveInfoList.size(), 2));
    w.curWaveIdx = 1;
    w.waveInfoList[0].deltaTime = deltaTime;
    w.waveInfoList[0].exp = exp;
    w.isFreeTime = true;
    w.isStop = false;
    w.leftNextWaveTime = left;
    // The button shows only once the defence has started.
    GameManager::isTaFangStart = true;
  }
};

TEST_F(HudBattleControls, StartNowPaysTheShareOfFreeTimeLeftAsExperience) {
  auto hud = openDeadMap();
  ASSERT_TRUE(GameManager::Inst->monCreater);
  struct Case {
    float left;
    int deltaTime, exp, award;
  };
  for (const Case& c : {Case{30, 60, 15, 8}, Case{25, 60, 15, 6}, Case{0.5f, 60, 10, 0}, Case{30, 0, 15, 0}}) {
    ASSERT_NO_FATAL_FAILURE(freeTime(c.left, c.deltaTime, c.exp));
    hud->comAwardExp->setVisible(false);
    const float exp = GameManager::curExp;
    hud->on_click_buttonStartImm();
    EXPECT_FLOAT_EQ(waves().leftNextWaveTime, 0);
    EXPECT_FLOAT_EQ(GameManager::curExp - exp, static_cast<float>(c.award)) << c.left << " of " << c.deltaTime;
    EXPECT_EQ(hud->comAwardExp->visible(), c.award > 0) << c.left << " of " << c.deltaTime;
    if (c.award > 0) {
      EXPECT_EQ(hud->textAwardExpCount->text(), "+" + std::to_string(c.award));
    }
    runFrames(1);
    EXPECT_FALSE(waves().isFreeTime) << "the wave starts on the next update";
  }
  // No previous row at all: nothing either.
  waves().curWaveIdx = 0;
  waves().leftNextWaveTime = 10;
  hud->on_click_buttonStartImm();
  EXPECT_FLOAT_EQ(waves().leftNextWaveTime, 0);
}

TEST_F(HudBattleControls, TheAwardTipRisesFromBelowItsPlaceAndHidesAfterItsSequence) {
  auto hud = openDeadMap();
  const float y = hud->comAwardExp->y();
  ASSERT_NO_FATAL_FAILURE(freeTime(30, 60, 15));
  hud->on_click_buttonStartImm();
  EXPECT_FLOAT_EQ(hud->originTipY, y);
  EXPECT_FLOAT_EQ(hud->comAwardExp->y(), y + 60);
  EXPECT_FLOAT_EQ(hud->comAwardExp->scaleX(), 0);
  runFrames(60);  // 1 s: grown and waiting
  EXPECT_TRUE(hud->comAwardExp->visible());
  EXPECT_NEAR(hud->comAwardExp->scaleX(), 1, 1e-3);
  EXPECT_FLOAT_EQ(hud->comAwardExp->alpha(), 1);
  runFrames(45);  // 1.75 s
  EXPECT_FALSE(hud->comAwardExp->visible());
  EXPECT_NEAR(hud->comAwardExp->y(), y, 1e-3);
  // A second tip starts from the same place.
  ASSERT_NO_FATAL_FAILURE(freeTime(30, 60, 15));
  hud->on_click_buttonStartImm();
  EXPECT_FLOAT_EQ(hud->originTipY, y);
  EXPECT_FLOAT_EQ(hud->comAwardExp->y(), y + 60);
}

TEST_F(HudBattleControls, RecycleTakesTheNearestBuildingButTheCoreAndPaysItsPricePastTheCap) {
  auto hud = openDeadMap();
  auto* gm = GameManager::Inst;
  runFrames(2);
  ASSERT_NE(TowerDeadBase::Inst, nullptr);
  // Only the core (the map's hole taken away first): nothing.
  for (auto& b : std::vector(gm->buildingList))
    if (!dynamic_cast<TowerDeadBase*>(b.get())) gm->removeTower(*b);
  const size_t withCore = gm->buildingList.size();
  ASSERT_EQ(withCore, 1u);
  GameManager::curDiamond = 3;
  hud->on_click_buttonRecycleTower();
  EXPECT_EQ(gm->buildingList.size(), withCore);
  EXPECT_FLOAT_EQ(GameManager::curDiamond, 3);

  // Two towers at the same spot (the first is nearer or as near): the first goes.
  const platform::Vector2 at = gm->hero->position();
  auto first = gm->createTower("3101");
  auto second = gm->createTower("3101");
  ASSERT_TRUE(first && second);
  first->setBornPosition(at + platform::Vector2{1, 0});
  second->setBornPosition(at + platform::Vector2{-1, 0});
  runFrames(1);
  const int price = mgrTower::getTowerBuildPrice("3101", "301");
  GameManager::curDiamond = GameManager::curMaxDiamond;
  hud->on_click_buttonRecycleTower();
  EXPECT_FLOAT_EQ(GameManager::curDiamond, GameManager::curMaxDiamond + static_cast<float>(price));
  EXPECT_EQ(std::count(gm->buildingList.begin(), gm->buildingList.end(), first), 0);
  EXPECT_EQ(std::count(gm->buildingList.begin(), gm->buildingList.end(), second), 1);
  EXPECT_NE(TowerDeadBase::Inst, nullptr);
}

TEST_F(HudBattleControls, TheQuestButtonIgnoresPressesWhileItAnimates) {
  auto hud = openDeadMap();
  PanelGame::bQuestIsOpen = true;
  hud->bIsOpening = false;
  hud->on_click_buttonOpenQuest();
  EXPECT_FALSE(PanelGame::bQuestIsOpen);
  EXPECT_EQ(page(*hud, 2), 1);
  runFrames(6);  // 0.1 s in
  hud->on_click_buttonOpenQuest();
  EXPECT_FALSE(PanelGame::bQuestIsOpen);
  EXPECT_EQ(page(*hud, 2), 1);
  runFrames(10);
  EXPECT_FALSE(hud->bIsOpening);
  EXPECT_FALSE(hud->groupQuest->visible());
  hud->on_click_buttonOpenQuest();
  EXPECT_TRUE(PanelGame::bQuestIsOpen);
  EXPECT_TRUE(hud->groupQuest->visible());
  EXPECT_EQ(page(*hud, 2), 0);
  runFrames(15);
  EXPECT_FLOAT_EQ(hud->listQuest->scaleY(), 1);
}

TEST_F(HudBattleControls, NoPickedTowerHidesEveryBuildButtonAndTheHandComesAfterAThirdOfASecond) {
  auto hud = openDeadMap();
  mgrMap::selectTowerIds.clear();
  QFEventDispatcher::DispatchEventImm(MSG::TOWER_SELECT);
  for (auto* b : hud->btnBuildTowers) EXPECT_FALSE(b->visible());
  ASSERT_TRUE(hud->buildTowerFinger);
  EXPECT_FALSE(hud->buildTowerFinger->visible());
  runFrames(15);
  EXPECT_FALSE(hud->buildTowerFinger->visible());
  runFrames(10);
  EXPECT_TRUE(hud->buildTowerFinger->visible());
  // It swings to -30 degrees and back, again and again.
  float lowest = 0;
  int turns = 0;
  bool down = true;
  for (int i = 0; i < 120; ++i) {
    const float before = hud->buildTowerFinger->rotation();
    runFrames(1);
    const float now = hud->buildTowerFinger->rotation();
    lowest = std::min(lowest, now);
    if ((down && now > before) || (!down && now < before)) {
      down = !down;
      ++turns;
    }
  }
  EXPECT_NEAR(lowest, -30, 0.5f);
  EXPECT_GE(turns, 3) << "back and forth for ever";

  // The first tower built takes the hand away; the next finds none.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ADD_CUSTOM_TOWER);
  EXPECT_EQ(hud->buildTowerFinger, nullptr);
  QFEventDispatcher::DispatchEventImm(MSG::GAME_ADD_CUSTOM_TOWER);
  QFEventDispatcher::DispatchEventImm(MSG::TOWER_SELECT);
  runFrames(30);
}

}  // namespace
