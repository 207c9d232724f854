// Quests from acceptance to the claimed reward, their lists and their order on screens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "platform/scene/GameObject.h"
#include "progression/inventory/mItem.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// Daily quests (accepted by the test): "two" needs a kill and a level, pays 100 coins and reports
// statistics 3001; "three" pays a three-entry reward, "bad" a count that is not a number, "none"
// has no goals. The main quest "m" (group 2) is accepted at start.
const char* kCfg = R"({
  "item_db": {"2": {"id": "2", "initCount": 100}},
  "goal_db": {
    "g_kill": {"id": "g_kill", "actionId": "KILL_COUNT", "type": "min", "value": 1, "bReset": true},
    "g_lv": {"id": "g_lv", "actionId": "LEVEL_ROLE", "type": "min", "value": 5, "bReset": true},
    "g_time": {"id": "g_time", "actionId": "GAME_TIME", "type": "min", "value": 60, "bReset": true}
  },
  "quest_db": {
    "two": {"id": "two", "type": 1, "gid": 1, "order": 1, "goals": ["g_kill", "g_lv"], "statistics": 3001,
            "quest_reward": ["2", "100"]},
    "three": {"id": "three", "type": 1, "gid": 1, "order": 2, "goals": ["g_time"], "quest_reward": ["2", "1", "1"]},
    "bad": {"id": "bad", "type": 1, "gid": 2, "order": 3, "goals": ["g_time"], "quest_reward": ["2", "x"]},
    "none": {"id": "none", "type": 1, "gid": 2, "order": 4},
    "m": {"id": "m", "type": 0, "gid": 2, "order": 5, "goals": ["g_time"]}
  }
})";

// Takes quests through their whole life: accepting registers their goals, goal commits make them
// claimable, and a claim pays the reward and finishes them. The tests mostly act through mQuest
// and feed progress through mGoal, whose state events drive the quest forward. Results are read
// from the quest record, the item amounts, the save, the recorded events and the fixture's lists
// of popups and statistics. Those lists keep growing during a test, so they are cleared before a
// step that is to be checked alone.
class QuestFlow : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    startManagers<mItem, mGoal, mQuest>(kCfg);
    // Records the quest id and the state as a number. In these tests 1 follows accepting, 3
    // completing, 4 claiming and 0 cancelling.
    QFEventDispatcher::RegisterCommonEvent(MSG::QUEST_STATE_CHANGE, [this](const std::any& data) {
      const auto& e = *std::any_cast<std::shared_ptr<QuestStateChangeEvent>>(data);
      heard.push_back(e.questDb->id + " " + std::to_string(static_cast<int>(e.state)));
    });
    // Shares the list with the state changes, so a test can tell which of the two was sent first.
    QFEventDispatcher::RegisterCommonEvent(MSG::DAILY_QUEST_FINISHED, [this](const std::any& data) {
      heard.push_back("daily finished " + std::to_string(std::any_cast<int>(data)));
    });
  }
  static mQuest& quests() { return *mQuest::Inst; }
  // Use it just for quests that have a record, because the result of query is dereferenced without
  // a check.
  static QUEST_STATE state(const std::string& id) { return quests().query(id)->state; }
  // Item "2" starts at 100 through its initCount, so one paid reward of "two" makes 200.
  static int coins() { return mItem::Inst->getItemAmount("2"); }
  static void kill() { mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD); }
  // The commit names target "100" while "g_lv" has no target. It counts because a targeted commit
  // also reaches untargeted goals. BIGGER lifts the level from 0 to 5, exactly the value needed.
  static void levelUp() { mGoal::commit(ACTION_ID::LEVEL_ROLE, 5, "100", GOAL_COMMIT_MODE::BIGGER); }

  std::vector<std::string> heard;
};

TEST_F(QuestFlow, TwoMinGoalsCompleteTheQuestWithTheSecond) {
  ASSERT_TRUE(quests().accept("two", false));
  kill();
  // The kill goal is met at 1 of 1, but the level goal is still at 0 of 5, so the quest keeps
  // running.
  EXPECT_EQ(state("two"), QUEST_STATE::UPDATABLE);
  levelUp();
  EXPECT_EQ(state("two"), QUEST_STATE::COMMITABLE);
  // The kill alone adds no entry. On completion the daily event is sent before the quest's own
  // change to state 3.
  EXPECT_EQ(heard, (std::vector<std::string>{"two 1", "daily finished 1", "two 3"}));
  // Completing reports the quest's statistics id with 0 after it; claiming reports the same id
  // with 1.
  EXPECT_EQ(side.statistics, std::vector<std::string>{"common 3001 0 0"});
  // Its goals leave with it.
  EXPECT_FALSE(mGoal::exists("g_kill"));
  EXPECT_FALSE(mGoal::exists("g_lv"));
  EXPECT_EQ(platform::codec::parseJson(saved("quest_data"))["two"]["state"], 3);
}

TEST_F(QuestFlow, ClaimingPaysOnceAndShowsThePaidReward) {
  quests().accept("two", false);
  kill();
  levelUp();
  // Accepting and completing have already filled both lists. Clearing them leaves just what the
  // claim sends.
  heard.clear();
  side.statistics.clear();
  quests().commit("two", false);
  EXPECT_EQ(coins(), 200);
  ASSERT_EQ(side.rewardPopups.size(), 1u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "2");
  EXPECT_EQ(side.rewardPopups[0].count, 100);
  EXPECT_EQ(side.rewardPopups[0].reason, showItemType::ONLY_SHOW);
  EXPECT_EQ(state("two"), QUEST_STATE::FINISHED);
  EXPECT_EQ(heard, std::vector<std::string>{"two 4"});
  EXPECT_EQ(side.statistics, std::vector<std::string>{"common 3001 1 0"});

  // The quest is FINISHED now, so a second claim must neither pay nor show a popup: still 200
  // coins and one popup.
  quests().commit("two", false);
  EXPECT_EQ(coins(), 200);
  EXPECT_EQ(side.rewardPopups.size(), 1u);
}

// Just the kill goal is met when the claim comes. A normal claim then fails the quest and pays
// nothing, leaving 100 coins, while a free one skips the goal check and pays 100 + 100 = 200.
// Either way the goals are unregistered.
TEST_F(QuestFlow, AnIncompleteClaimFailsUnlessItIsFree) {
  struct Case {
    bool bFree;
    QUEST_STATE expected;
    int coins;
  } cases[] = {{false, QUEST_STATE::FAIL, 100}, {true, QUEST_STATE::FINISHED, 200}};
  for (const auto& c : cases) {
    // Both cases share one fixture, so the coins go back to 100. Accepting with true restarts the
    // quest that the first case left in FAIL.
    mItem::Inst->setItem("2", 100);
    quests().accept("two", true);
    kill();
    quests().commit("two", c.bFree);
    EXPECT_EQ(state("two"), c.expected) << c.bFree;
    EXPECT_EQ(coins(), c.coins) << c.bFree;
    EXPECT_FALSE(mGoal::exists("g_kill")) << c.bFree;
  }
}

TEST_F(QuestFlow, ARewardOfAnotherShapeGrantsNothingButTheQuestFinishes) {
  for (const char* id : {"three", "bad"}) {
    // Emptied for each quest, so the log checks after the loop see the messages of "bad" alone,
    // the last one.
    logs.clear();
    quests().accept(id, false);
    // The free claim gets past the unmet time goal, so the reward's shape is what is tested: a
    // grant needs an id and a numeric count, two entries in all.
    quests().commit(id, true);
    EXPECT_EQ(state(id), QUEST_STATE::FINISHED) << id;
    EXPECT_EQ(coins(), 100) << id;
    EXPECT_TRUE(side.rewardPopups.empty()) << id;  // no "+0"
  }
  // the count that is not a number is named once, with its quest
  EXPECT_EQ(logs.count("reward count"), 1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "quest bad: reward count \"x\""));
  // A quest without goals is claimable at once.
  quests().accept("none", false);
  EXPECT_EQ(state("none"), QUEST_STATE::COMMITABLE);
}

TEST_F(QuestFlow, AcceptingAgainIsRefusedUnlessItRestartsTheQuest) {
  quests().accept("two", false);
  kill();
  // A refused accept returns false and leaves the running goal's count at 1, whereas the restart
  // below registers the goals afresh at 0.
  EXPECT_FALSE(quests().accept("two", false));
  EXPECT_EQ(mGoal::getCurValue("g_kill"), 1);
  EXPECT_TRUE(quests().accept("two", true));
  EXPECT_EQ(mGoal::getCurValue("g_kill"), 0);
  // Restarting a quest that was still running keeps it a first run. The flag turns false once the
  // quest has been finished and is accepted again.
  EXPECT_TRUE(quests().query("two")->first);

  quests().commit("two", true);
  ASSERT_TRUE(quests().accept("two", true));
  EXPECT_EQ(state("two"), QUEST_STATE::UPDATABLE);
  EXPECT_FALSE(quests().query("two")->first);
  // Without a row in quest_db there is nothing to accept, even with the restart flag.
  EXPECT_FALSE(quests().accept("nope", true));
}

TEST_F(QuestFlow, GoalValuesAreShownOnlyWhileTheQuestRuns) {
  quests().accept("two", false);
  kill();
  // The second argument is a position in the quest's goals: 0 is "g_kill", 1 is "g_lv". The level
  // still lacks 5 - 0 = 5.
  EXPECT_EQ(quests().getCurValue("two", 0), 1);
  EXPECT_EQ(quests().getDeltaValue("two", 1), 5);
  EXPECT_FLOAT_EQ(quests().getProgress("two", 0), 1.0f);
  EXPECT_EQ(quests().getDbValue("two", 1), 5);
  EXPECT_EQ(quests().getCurValue("two", 2), -1);  // no such goal
  levelUp();
  // Completion unregistered the goals, so there is no count to show and -1 stands for that, with
  // progress at 0. getDbValue still answers 5, because the needed value comes from the config row.
  EXPECT_EQ(quests().getCurValue("two", 0), -1);
  EXPECT_EQ(quests().getDeltaValue("two", 0), -1);
  EXPECT_FLOAT_EQ(quests().getProgress("two", 0), 0.0f);
  EXPECT_EQ(quests().getDbValue("two", 1), 5);
  EXPECT_EQ(quests().getCurValue("three", 0), -1);  // not accepted
}

// The result works as a sort comparator: negative puts the first quest ahead. COMMITABLE is
// decided first, then UPDATABLE, then FINISHED goes last; pairs left over compare by order, such
// as 5 - 2 = 3.
TEST_F(QuestFlow, ListsByStateOrderCommitableFirstAndFinishedLast) {
  struct Case {
    QUEST_STATE first;
    QUEST_STATE second;
    int expected;
  } cases[] = {
      {QUEST_STATE::COMMITABLE, QUEST_STATE::UPDATABLE, -1}, {QUEST_STATE::UPDATABLE, QUEST_STATE::COMMITABLE, 1},
      {QUEST_STATE::UPDATABLE, QUEST_STATE::FINISHED, -1},   {QUEST_STATE::FINISHED, QUEST_STATE::NONE, 1},
      {QUEST_STATE::NONE, QUEST_STATE::UPDATABLE, 1},        {QUEST_STATE::FAIL, QUEST_STATE::FINISHED, -1},
      {QUEST_STATE::NONE, QUEST_STATE::FAIL, 5 - 2},  // neither decides: by order
      {QUEST_STATE::FAIL, QUEST_STATE::FAIL, 5 - 2},
  };
  // "m" has order 5, "two" order 1; a copy of "two" with order 2 stands in as the second.
  auto second = std::make_shared<db_d::quest_db>(*db::get_quest_db("two"));
  second->order = 2;
  for (const auto& c : cases) {
    // Writing the records directly reaches any pair of states without playing the quests. It also
    // creates the record of "two", which was not accepted here.
    quests().m_data["m"].state = c.first;
    quests().m_data["two"].state = c.second;
    EXPECT_EQ(quests().sort_quest_db_by_state(db::get_quest_db("m"), second), c.expected)
        << static_cast<int>(c.first) << " " << static_cast<int>(c.second);
  }
  // The overload taking ids reads the config rows, so "two" has order 1 again. Both states are
  // still FAIL from the last case, which leaves the decision to the order.
  EXPECT_EQ(quests().sort_quest_db_by_state("m", "two"), 5 - 1);
  EXPECT_EQ(mQuest::sort_db_by_order(db::get_quest_db("two"), db::get_quest_db("m")), 1 - 5);
}

TEST_F(QuestFlow, CancellingForgetsTheQuestAndItsGoals) {
  quests().accept("two", false);
  kill();
  heard.clear();
  quests().cancel("two");
  EXPECT_FALSE(quests().isAccept("two"));
  EXPECT_FALSE(mGoal::exists("g_kill"));
  // Listeners hear state 0 although the record itself is removed, from memory and from the save.
  EXPECT_EQ(heard, std::vector<std::string>{"two 0"});
  EXPECT_FALSE(platform::codec::parseJson(saved("quest_data")).contains("two"));
}

TEST_F(QuestFlow, DeveloperCompletionCommitsEveryGoalsValue) {
  // The quest has no record yet, so the call just logs a warning and accepts nothing.
  quests().finishQuest("two");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "mQuest.finishQuest 未接此任务[two]"));
  quests().accept("two", false);
  quests().finishQuest("two");
  // Both goals are met without a kill or a level, but the quest stops at claimable: the reward
  // still has to be claimed.
  EXPECT_EQ(state("two"), QUEST_STATE::COMMITABLE);
  heard.clear();
  quests().finishQuest("two");  // already complete: left alone
  EXPECT_TRUE(heard.empty());
}

TEST_F(QuestFlow, ListsByTypeAndGroup) {
  quests().accept("two", false);
  quests().accept("none", false);
  // Group -1 means no filter, so quests of groups 1 and 2 both appear. "two" was accepted first
  // yet comes second, so the list does not follow the order of accepting.
  EXPECT_EQ(quests().getQuestByType(QUEST_TYPE::DAILY, -1), (std::vector<std::string>{"none", "two"}));
  EXPECT_EQ(quests().getQuestByType(QUEST_TYPE::DAILY, 1), std::vector<std::string>{"two"});
  EXPECT_EQ(quests().getQuestDbByType(QUEST_TYPE::MAIN, 2).size(), 1u);
  // Reads the config rows instead of the records, which is why "bad" is listed without having been
  // accepted.
  EXPECT_EQ(mQuest::getAllQuest(QUEST_TYPE::DAILY, 2), (std::vector<std::string>{"bad", "none"}));
  EXPECT_TRUE(quests().hasCommitQuest(QUEST_TYPE::DAILY));
  // "m" is accepted from the start, but its time goal is unmet, so the main type has nothing to
  // claim.
  EXPECT_FALSE(quests().hasCommitQuest(QUEST_TYPE::MAIN));
  EXPECT_FALSE(quests().isAllFinish(QUEST_TYPE::DAILY));
  EXPECT_TRUE(quests().isAllFinish(QUEST_TYPE::WEEK));  // none accepted
  quests().commit("two", true);
  quests().commit("none", false);
  // Just accepted quests are asked: "three" and "bad" have no record and do not hold the answer
  // back.
  EXPECT_TRUE(quests().isAllFinish(QUEST_TYPE::DAILY));
}

TEST_F(QuestFlow, TheDailySwitchRestartsEveryDailyQuest) {
  quests().accept("two", false);
  quests().commit("two", true);
  // The event is handled before this call returns, so the states can be read right away. It
  // accepts "three" and "bad" for the first time and restarts the finished "two"; "none" has no
  // goals and is claimable at once.
  QFEventDispatcher::DispatchEventImm(MSG::DAILY_SWITCH_ACTIVE);
  for (const char* id : {"two", "three", "bad"}) EXPECT_EQ(state(id), QUEST_STATE::UPDATABLE) << id;
  EXPECT_EQ(state("none"), QUEST_STATE::COMMITABLE);
}

TEST_F(QuestFlow, AStoredQuestWithoutItsRowIsKeptAndLeftAlone) {
  // Placed in the records by hand, since accept refuses an id without a row.
  quests().m_data["gone"] = QuestRecordItem{QUEST_STATE::COMMITABLE, true};
  quests().commit("gone", true);
  quests().cancel("gone");
  EXPECT_EQ(state("gone"), QUEST_STATE::COMMITABLE);
  EXPECT_EQ(coins(), 100);
  // The record says COMMITABLE, but a quest's type comes from its row, so one without a row
  // belongs to no type.
  EXPECT_FALSE(quests().hasCommitQuest(QUEST_TYPE::DAILY));
  // Imitates the event a finished goal would send to this owner. It has to travel as a shared_ptr,
  // the form the listeners cast to, and must leave the record as it is.
  GoalStateChangeEvent e;
  e.userData = GoalUserData{GOAL_TYPE::QUEST, "gone"};
  e.goalId = "g_kill";
  e.isDone = true;
  QFEventDispatcher::DispatchEventImm(MSG::GOAL_STATE_CHANGE, std::make_shared<GoalStateChangeEvent>(e));
  EXPECT_EQ(state("gone"), QUEST_STATE::COMMITABLE);
}

}  // namespace
