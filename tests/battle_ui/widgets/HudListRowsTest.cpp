// The HUD's list rows in a running battle: weapon rows fill with the wait to the next shot, item
// rows show none, potion rows follow the potion's tick, and daily-quest rows show the goal's
// progress and claim the reward once it is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle/entity/EntityWater.h"
#include "battle/entity/EntityWeapon.h"
#include "battle_ui/widgets/HudWidgets.h"
#include "framework/core/MSG.h"
#include "framework/data/ItemTables.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "platform/ui/UIPackage.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

class HudListRows : public hud_test::HudTest {
 protected:
  // Quest 101 kills 10 monsters; quest 102's goal needs nothing.
  void SetUp() override {
    HudTest::SetUp();
    setUpBattle({{"goal_db", {{"101", {{"value", 10}}}, {"102", {{"value", 0}}}}}});
    hud = openHud();
  }
  CustomSKillShowItem* weaponRow(int group) const {
    for (int i = 0; i < hud->listWeapon->numChildren(); ++i)
      if (auto* row = dynamic_cast<CustomSKillShowItem*>(hud->listWeapon->getChildAt(i)); row && row->skillGroup == group)
        return row;
    return nullptr;
  }
  std::shared_ptr<CustomGameQuestItem> questRow(const std::string& id) {
    auto made = std::dynamic_pointer_cast<CustomGameQuestItem>(platform::ui::UIPackage::createObject("main", "CustomGameQuestItem"));
    EXPECT_TRUE(made);
    if (made) made->setData(id);
    return made;
  }
  static float fill(const CustomGameQuestItem& row) {
    auto* image = dynamic_cast<platform::ui::GImage*>(row.spriteProgress->content());
    return image ? image->fillAmount() : -1;
  }
  static int page(CustomGameQuestItem& row) { return row.getControllerAt(0)->selectedIndex(); }
  static void kill(int count) { mGoal::commit(ACTION_ID::KILL_COUNT, count, "", GOAL_COMMIT_MODE::ADD); }
  std::shared_ptr<PanelGame> hud;
};

TEST_F(HudListRows, AWeaponRowIsNearlyFullJustAfterAShotAndEmptiesUntilTheNext) {
  Hero& hero = *GameManager::Inst->hero;
  ASSERT_FALSE(hero.weaponList.empty());
  auto weapon = hero.weaponList[0];
  QFEventDispatcher::DispatchEventImm(MSG::ADD_SKILL);
  auto* row = weaponRow(weapon->weaponDb->skillGroup);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->weapon, weapon);
  std::vector<float> fills;
  for (int i = 0; i < 240; ++i) {
    runFrames(1);
    fills.push_back(row->progressBar->fillAmount());
  }
  // A shot refills the bar; in between it only empties.
  int shots = 0;
  for (size_t i = 1; i < fills.size(); ++i) {
    if (fills[i] > fills[i - 1]) {
      ++shots;
      EXPECT_GT(fills[i], 0.8f) << "frame " << i;
    }
  }
  EXPECT_GE(shots, 1);
  EXPECT_LT(*std::min_element(fills.begin(), fills.end()), 0.3f);
}

TEST_F(HudListRows, AnItemRowShowsNoFillAndAPotionRowFallsFromOneToZeroEachTick) {
  auto item = std::dynamic_pointer_cast<CustomSKillShowItem>(platform::ui::UIPackage::createObject("main", "CustomSKillShowItem"));
  ASSERT_TRUE(item);
  item->setData(9999);
  EXPECT_EQ(item->weapon, nullptr);
  EXPECT_FALSE(item->progressBar->visible());

  GameManager::Inst->addWater("3");
  QFEventDispatcher::Update();  // the main loop's delivery of the queued message
  ASSERT_EQ(GameManager::Inst->waterList.size(), 1u);
  ASSERT_EQ(hud->listWater->numItems(), 1) << "the battle's potions, on WATER_CHANGED";
  auto* row = dynamic_cast<CustomSKillShowItem*>(hud->listWater->getChildAt(0));
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->water, GameManager::Inst->waterList[0]);
  // The potion's ticks driven here, with the battle held (a level-up screen would hold it anyway).
  GameManager::pause(PauseFlag::zan_ting);
  std::vector<float> fills;
  const int frames = static_cast<int>(row->water->deltaTime * 60 * 2.5f);
  for (int i = 0; i < frames; ++i) {
    row->water->updateTick(1.0f / 60);
    runFrames(1);
    fills.push_back(row->progressBar->fillAmount());
  }
  int rises = 0;
  for (size_t i = 1; i < fills.size(); ++i)
    if (fills[i] > fills[i - 1] + 0.5f) ++rises;
  EXPECT_GE(rises, 1) << "a new tick starts full";
  EXPECT_GT(*std::max_element(fills.begin(), fills.end()), 0.95f);
  EXPECT_LT(*std::min_element(fills.begin(), fills.end()), 0.05f);
}

TEST_F(HudListRows, AQuestRowShowsItsGoalAndClaimsOnlyOnceReady) {
  ASSERT_TRUE(mQuest::Inst->accept("101", true));
  kill(3);
  auto row = questRow("101");
  ASSERT_TRUE(row->visible());
  EXPECT_EQ(row->textProgress->text(), "3 / 10");
  EXPECT_NEAR(fill(*row), 0.3f, 1e-4f);
  EXPECT_EQ(page(*row), 0);
  EXPECT_EQ(row->spriteIcon->url(), db::get_quest_db("101")->icon);

  // Claiming in progress does nothing.
  row->on_click_buttonTake();
  EXPECT_EQ(mQuest::Inst->query("101")->state, QUEST_STATE::UPDATABLE);

  // Another quest's goal leaves the row; its own rewrites it.
  row->textProgress->setText("-");
  QFEventDispatcher::DispatchEventImm(MSG::GOAL_COMMIT_AMOUNT, GoalUserData{GOAL_TYPE::QUEST, "102"});
  EXPECT_EQ(row->textProgress->text(), "-");
  kill(1);
  EXPECT_EQ(row->textProgress->text(), "4 / 10");

  // Ready: page 1, the text stays as it was; the claim finishes the quest.
  kill(6);
  EXPECT_EQ(row->questState, QUEST_STATE::COMMITABLE);
  EXPECT_EQ(page(*row), 1);
  EXPECT_EQ(row->textProgress->text(), "4 / 10");
  row->on_click_buttonTake();
  EXPECT_EQ(mQuest::Inst->query("101")->state, QUEST_STATE::FINISHED);
  EXPECT_EQ(row->questState, QUEST_STATE::FINISHED);
}

TEST_F(HudListRows, AGoalThatNeedsNothingShowsAnEmptyBarAndAnUnknownQuestHidesTheRow) {
  ASSERT_TRUE(mQuest::Inst->accept("102", true));
  auto row = questRow("102");
  ASSERT_TRUE(row->visible());
  EXPECT_EQ(row->textProgress->text(), std::to_string(mGoal::getCurValue("102")) + " / 0");
  EXPECT_FLOAT_EQ(fill(*row), 0);

  auto none = questRow("no_such_quest");
  EXPECT_FALSE(none->visible());
  auto notAccepted = questRow("104");
  EXPECT_FALSE(notAccepted->visible());
}

}  // namespace
