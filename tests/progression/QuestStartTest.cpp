/*
 * Checks how goals, main quests and daily quests start together from saved records, and what
 * accepting a quest or registering a goal does afterwards. start() puts the three managers on one
 * object and runs a frame, in which quests not yet accepted are accepted, their goals registered
 * and both records saved. Tests therefore store records and register listeners before start(), and
 * read the managers or the saved JSON after it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/scene/GameObject.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;

namespace {

class QuestStart : public testing_support::ManagerTest {
 protected:
  // mGoal is added ahead of mQuest because the quests accepted during the start register their
  // goals with it.
  void start() {
    initRecord();
    loadCfg();
    auto main = GameObject::create("Main");
    main->addComponent<mGoal>();
    main->addComponent<mQuest>();
    main->addComponent<mgrDailyQuest>();
    runFrames(1);
  }
};

TEST_F(QuestStart, AFirstStartAcceptsMainQuestsAndAchievementsWithTheirGoalsAtZero) {
  // The listener must exist before start(), as the accept events are sent within it. Each entry is
  // the quest id and the number of its new state, so "q_main:1" means that q_main became
  // UPDATABLE.
  std::vector<std::string> changes;
  QFEventDispatcher::RegisterCommonEvent(MSG::QUEST_STATE_CHANGE, [&](const std::any& e) {
    auto ev = std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(e);
    changes.push_back(ev->questDb->id + ":" + std::to_string(static_cast<int>(ev->state)));
  });
  start();
  // Table order; a quest without goals is committable at once; daily quests wait.
  EXPECT_EQ(changes, (std::vector<std::string>{"q_main:1", "q_role:1", "q_ach:3"}));
  auto goals = platform::codec::parseJson(saved("s_goal_data"));
  // The saved goals nest by kind, then by parameter, then by goal id. A goal without a parameter
  // is filed under "_default_", which is what getGoalList() reaches with an empty string.
  EXPECT_EQ(goals["KILL_COUNT"]["_default_"]["g_kill"]["commits"], 0);
  EXPECT_EQ(goals["KILL_COUNT"]["_default_"]["g_kill"]["userData"]["data"], "q_main");
  EXPECT_EQ(goals["LEVEL_MAP"]["1"]["g_lv"]["userData"]["type"], 0);
  auto quests = platform::codec::parseJson(saved("quest_data"));
  EXPECT_EQ(quests["q_main"], (platform::Json{{"state", 1}, {"first", true}}));
  EXPECT_FALSE(quests.contains("q_daily"));
  // Lists by type, sorted by order.
  ASSERT_EQ(mQuest::Inst->m_allQuestWithType[QUEST_TYPE::MAIN].size(), 2u);
  // The order field decides here, not the table: q_main was accepted first, yet q_role leads the
  // list.
  EXPECT_EQ(mQuest::Inst->m_allQuestWithType[QUEST_TYPE::MAIN][0]->id, "q_role");
  EXPECT_EQ(mQuest::Inst->m_allQuestWithType.size(), 4u);
}

TEST_F(QuestStart, AcceptedQuestsKeepTheirStateAndGoalsTheirCounts) {
  store({{"quest_data", R"({"q_main": {"state": 4, "first": true}})"},
         {"s_goal_data", R"({"KILL_COUNT": {"_default_": {"g_kill": {"userData": null, "commits": 7}}}})"}});
  start();
  EXPECT_EQ(mQuest::Inst->query("q_main")->state, QUEST_STATE::FINISHED);
  EXPECT_EQ(mGoal::getGoalList("KILL_COUNT", "", false)->at("g_kill")->commits, 7);
  // q_role was not accepted yet: it is now.
  EXPECT_EQ(mQuest::Inst->query("q_role")->state, QUEST_STATE::UPDATABLE);
}

TEST_F(QuestStart, ReRegisteringAGoalKeepsItsCountUnlessItResets) {
  start();
  // Both counts are moved off zero first, so that a kept count and a reset one can be told apart.
  mGoal::getGoalList("KILL_COUNT", "", false)->at("g_kill")->commits = 4;
  mGoal::getGoalList("LEVEL_MAP", "1", false)->at("g_lv")->commits = 3;
  mGoal::register_("g_kill", GoalUserData{GOAL_TYPE::QUEST, "other"});
  mGoal::register_("g_lv", GoalUserData{GOAL_TYPE::QUEST, "other"});
  EXPECT_EQ(mGoal::getGoalList("KILL_COUNT", "", false)->at("g_kill")->commits, 4);
  // The refused registration changes nothing at all: the count and the first owner both stay. The
  // goal "g_lv" is of the kind that resets, so its 3 goes back to 0.
  EXPECT_EQ(mGoal::getGoalList("KILL_COUNT", "", false)->at("g_kill")->userData->data, "q_main");
  EXPECT_EQ(mGoal::getGoalList("LEVEL_MAP", "1", false)->at("g_lv")->commits, 0);
  EXPECT_TRUE(logs.contains("mGoal.registerGold: goal[g_kill] is registered and it will be not reset!!!"));
  // Accepting again with coverBefore restarts a quest; without, it is refused.
  EXPECT_FALSE(mQuest::Inst->accept("q_main", false));
  EXPECT_TRUE(mQuest::Inst->accept("q_role", true));
  EXPECT_FALSE(mQuest::Inst->accept("nope", true));
}

TEST_F(QuestStart, AnUnreadableGoalTableOrQuestRecordStartsEmpty) {
  // Three kinds of damage: JSON cut off halfway, text that is no JSON, and valid JSON with a
  // number where a string belongs.
  store({{"s_goal_data", "[1,2"}, {"quest_data", "nonsense"}, {"daily_data", "{\"lastDailyId\": 5}"}});
  start();
  EXPECT_EQ(mGoal::getGoalList("KILL_COUNT", "", false)->at("g_kill")->commits, 0);
  EXPECT_EQ(mQuest::Inst->query("q_main")->state, QUEST_STATE::UPDATABLE);
  EXPECT_TRUE(mgrDailyQuest::dailyRecode.canRandom);  // a record of the wrong kinds keeps the fresh one
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastDailyId, "");
}

TEST_F(QuestStart, WithGoalSavingOffCountsChangeWithoutWritesUntilItIsTurnedBackOn) {
  start();
  std::string before = saved("s_goal_data");
  mGoal::setEnable(false);
  mGoal::register_("g_daily", GoalUserData{GOAL_TYPE::QUEST, "q_daily"});
  EXPECT_EQ(saved("s_goal_data"), before);
  // Turning saving on writes the table at once. No goal is registered after this call, so
  // "g_daily" can reach the record only through it.
  mGoal::setEnable(true);
  EXPECT_NE(saved("s_goal_data").find("g_daily"), std::string::npos);
}

}  // namespace
