// A seeded headless battle on the sample map, wired as the game wires it: the first level-up
// pauses the battle behind the level-up screen, and the first card's skill is the hero's once
// tapped, after which the battle runs on.
#include <algorithm>

#include <gtest/gtest.h>

#include "battle/controller/PauseFlag.h"
#include "combat/skill/mgrSkill.h"
#include "tests/battle_ui/levelup/LevelUpFixture.h"
#include "tests/support/UiDriver.h"

using testing_support::UiDriver;

namespace {

class LevelUpInBattle : public levelup_test::LevelUpTest {};

TEST_F(LevelUpInBattle, TheFirstLevelUpPausesAndTheFirstSkillCardIsGranted) {
  // No one steers the hero: it is made to outlast the waves until its weapon has won a level.
  setUpBattle(platform::Json::parse(R"({"role_db": {"1": {"hp": 100000}}})"));
  openHud("1");
  ASSERT_TRUE(GameManager::isStart);
  platform::GameObject::find("Main")->addComponent<mgrAdv>();
  runFrames(1);
  mgrAdv::hotfixVex();
  const int level = GameManager::curExpLevel;

  // The hero's weapon kills, the experience gems fly to it, the level is won.
  platform::Frame::runUntil([] { return Director::isOpened<Panel_shengji>() || GameManager::isPause(); }, 60 * 180);
  ASSERT_TRUE(Director::isOpened<Panel_shengji>()) << "no level-up by game time " << GameManager::gameTime;
  auto screen = Director::findPanel<Panel_shengji>();
  ASSERT_NE(screen, nullptr);
  platform::Frame::runUntil([&] { return screen->isLoaded(); }, 120);
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(GameManager::curExpLevel, level + 1);
  EXPECT_TRUE(GameManager::pauseFlag & PauseFlag::sheng_ji);
  const float paused = GameManager::gameTime;
  runFrames(30);
  EXPECT_EQ(GameManager::gameTime, paused);
  // One level-up at a time: experience for the next level while the screen is open raises nothing.
  GameManager::Inst->addExp(GameManager::Inst->maxExp);
  EXPECT_EQ(GameManager::curExpLevel, level + 1);
  EXPECT_EQ(std::count_if(Director::stack(PANEL_LAYER::UI).begin(), Director::stack(PANEL_LAYER::UI).end(),
                          [](const auto& p) { return std::dynamic_pointer_cast<Panel_shengji>(p) != nullptr; }),
            1);

  // The first card that holds a skill (the native ad cell may stand first).
  CustomSkillItem* first = nullptr;
  for (int i = 0; i < screen->listSkill->numItems() && !first; ++i)
    if (auto* c = card(*screen, i); c && c->skillId) first = c;
  ASSERT_NE(first, nullptr);
  const std::string id = *first->skillId;
  const size_t owned = hero().skillList.size();
  const bool kept = !mgrSkill::getSkill(id)->bRepeat;
  ASSERT_TRUE(UiDriver::click(first));
  runFrames(2);
  EXPECT_TRUE(closed(screen));
  if (kept) {
    EXPECT_TRUE(hero().containsSkill(id)) << id;
    EXPECT_EQ(hero().skillList.size(), owned + 1);
  }
  EXPECT_TRUE(mgrSkill::isUsedSkillGroup(mgrSkill::getSkill(id)->group)) << id;
  EXPECT_FALSE(GameManager::pauseFlag & PauseFlag::sheng_ji);
  runFrames(60);
  EXPECT_GT(GameManager::gameTime, paused);

  // The experience that waited raises the next level with the next gain.
  GameManager::Inst->addExp(0);
  EXPECT_EQ(GameManager::curExpLevel, level + 2);
  EXPECT_TRUE(Director::isOpened<Panel_shengji>());
}

}  // namespace
