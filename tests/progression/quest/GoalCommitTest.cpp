// Goal counters: how commits meet the stored counts and what their owners hear.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "platform/core/Frame.h"
#include "platform/core/LocalTime.h"
#include "platform/scene/GameObject.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "tests/support/ProgressionFixture.h"

namespace {

// Kill goals: "k" and "k_b" (min 100, any monster), "k1001" and "k1002" (their monsters), "kmax" (at most
// 2). Quest "q" (daily, so not accepted at start) needs "a_kill" (3 kills) while "b_cap" (at most
// 100 kills) holds; "odd" has a type that is neither "min" nor "max".
const char* kCfg = R"({
  "goal_db": {
    "k": {"id": "k", "actionId": "KILL_COUNT", "type": "min", "value": 100, "bReset": true},
    "k_b": {"id": "k_b", "actionId": "KILL_COUNT", "type": "min", "value": 100, "bReset": true},
    "k1001": {"id": "k1001", "actionId": "KILL_COUNT", "targetId": "1001", "type": "min", "value": 100, "bReset": true},
    "k1002": {"id": "k1002", "actionId": "KILL_COUNT", "targetId": "1002", "type": "min", "value": 100, "bReset": true},
    "kmax": {"id": "kmax", "actionId": "GAME_TIME", "type": "max", "value": 2, "bReset": true},
    "a_kill": {"id": "a_kill", "actionId": "WP_KILL", "type": "min", "value": 3, "bReset": true},
    "b_cap": {"id": "b_cap", "actionId": "WP_KILL", "type": "max", "value": 100, "bReset": true},
    "odd": {"id": "odd", "actionId": "LV_UP", "type": "between", "value": 1, "bReset": true}
  },
  "quest_db": {"q": {"id": "q", "type": 1, "goals": ["a_kill", "b_cap"]}}
})";

// Checks how mGoal turns a commit into stored counts and events, with mQuest running beside it as
// the owner of quest goals. A test registers a goal for an owner, commits an action with a count,
// a target and a mode, then compares the goal's value with the expected one. Two event listeners
// append to one shared list, so a test can also check what owners were told and in which order.
// Registration has to come before the commit that should count, because a commit reaches goals
// that are registered at that moment.
class GoalCommit : public testing_support::ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    startManagers<mGoal, mQuest>(kCfg);
    // The payload is a shared_ptr to the event, and any_cast needs exactly that type or it throws.
    // The text names the goal.
    QFEventDispatcher::RegisterCommonEvent(MSG::GOAL_STATE_CHANGE, [this](const std::any& data) {
      const auto& e = *std::any_cast<std::shared_ptr<GoalStateChangeEvent>>(data);
      heard.push_back("state " + e.goalId + (e.isDone ? " done" : " undone"));
    });
    // This payload is the GoalUserData itself, and its data is the owner's text. An entry such as
    // "amount owner" therefore tells who was told, not which goal counted.
    QFEventDispatcher::RegisterCommonEvent(MSG::GOAL_COMMIT_AMOUNT, [this](const std::any& data) {
      heard.push_back("amount " + std::any_cast<GoalUserData>(data).data);
    });
  }
  // Uses a quest-type owner even though the default text "owner" is not a quest in kCfg. Calling
  // it again for the same goal is allowed, as the mode test does.
  static void own(const std::string& goalId, const std::string& owner = "owner") {
    mGoal::register_(goalId, GoalUserData{GOAL_TYPE::QUEST, owner});
  }

  // State and amount events share this list, so comparisons cover their relative order as well as
  // their text.
  std::vector<std::string> heard;
};

TEST_F(GoalCommit, EachModeMeetsTheStoredCount) {
  struct Case {
    GOAL_COMMIT_MODE mode;
    int count;
    int expected;
  } cases[] = {{GOAL_COMMIT_MODE::ADD, 3, 8},
               {GOAL_COMMIT_MODE::RESET, 3, 3},
               {GOAL_COMMIT_MODE::BIGGER, 3, 5},
               {GOAL_COMMIT_MODE::BIGGER, 9, 9}};
  for (const auto& c : cases) {
    own("k");
    // Puts the count at 5 whatever the previous case left. From there ADD 3 gives 8, RESET 3 gives
    // 3, and BIGGER keeps the larger value: 5 against 3, 9 against 9.
    mGoal::commit(ACTION_ID::KILL_COUNT, 5, "", GOAL_COMMIT_MODE::RESET);
    mGoal::commit(ACTION_ID::KILL_COUNT, c.count, "", c.mode);
    EXPECT_EQ(mGoal::getCurValue("k"), c.expected) << static_cast<int>(c.mode) << " " << c.count;
  }
  // Counts stop at the top of the range.
  mGoal::commit(ACTION_ID::KILL_COUNT, INT32_MAX, "", GOAL_COMMIT_MODE::ADD);
  // The last case left 9, so a plain 32-bit sum with INT32_MAX would overflow. The count is held
  // at INT32_MAX instead of wrapping to a negative number.
  EXPECT_EQ(mGoal::getCurValue("k"), INT32_MAX);
  // The save nests action, then target, then goal id. A goal without a target sits under
  // "_default_".
  EXPECT_EQ(platform::codec::parseJson(saved("s_goal_data"))["KILL_COUNT"]["_default_"]["k"]["commits"], INT32_MAX);
}

TEST_F(GoalCommit, AMaxGoalIsDoneAtOnceAndExceedingItUndoesIt) {
  own("kmax");
  // A "max" goal holds while the count is at most its value, so 0 of 2 is already done on
  // registration.
  EXPECT_TRUE(mGoal::isDone("kmax"));
  mGoal::commit(ACTION_ID::GAME_TIME, 2, "", GOAL_COMMIT_MODE::ADD);
  // The limit is inclusive: 2 of 2 is still done. Since the state did not flip, the owner hears
  // the amount alone.
  EXPECT_EQ(heard, std::vector<std::string>{"amount owner"});
  mGoal::commit(ACTION_ID::GAME_TIME, 1, "", GOAL_COMMIT_MODE::ADD);
  // The third unit makes 3 > 2 and undoes the goal. Within one commit the state event comes before
  // the amount event.
  EXPECT_EQ(heard, (std::vector<std::string>{"amount owner", "state kmax undone", "amount owner"}));
  EXPECT_FALSE(mGoal::isDone("kmax"));
}

TEST_F(GoalCommit, ANamedTargetAlsoCountsForTheUntargetedGoals) {
  for (const char* g : {"k", "k1001", "k1002"}) own(g);
  // One commit for target "1001" feeds both that target's goals and the goals with no target. The
  // goal for "1002" stays at 0.
  mGoal::commit(ACTION_ID::KILL_COUNT, 3, "1001", GOAL_COMMIT_MODE::ADD);
  EXPECT_EQ(mGoal::getCurValue("k1001"), 3);
  EXPECT_EQ(mGoal::getCurValue("k"), 3);
  EXPECT_EQ(mGoal::getCurValue("k1002"), 0);
}

TEST_F(GoalCommit, AGoalWithoutAnOwnerCountsSilently) {
  mGoal::register_("kmax", std::nullopt);
  // Going from 0 to 5 crosses the limit of 2, which would send both events to an owner. Without
  // one the count is still stored, but nothing is dispatched.
  mGoal::commit(ACTION_ID::GAME_TIME, 5, "", GOAL_COMMIT_MODE::ADD);
  EXPECT_EQ(mGoal::getCurValue("kmax"), 5);
  EXPECT_TRUE(heard.empty());
}

TEST_F(GoalCommit, AGoalRegisteredAfterASnapshotCountsFromTheNextCommit) {
  own("k");
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);  // takes the list's snapshot
  own("k_b");
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);
  // "k" saw both commits, while "k_b" saw just the second. Registering must renew the snapshot a
  // commit walks through, or "k_b" would stay at 0 here.
  EXPECT_EQ(mGoal::getCurValue("k"), 2);
  EXPECT_EQ(mGoal::getCurValue("k_b"), 1);
  // Removed goals leave the snapshot too.
  mGoal::unregister("k");
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);
  // 0 is what an unregistered goal reads as, not a count that was reset. "k_b" goes on from 1 to
  // 2.
  EXPECT_EQ(mGoal::getCurValue("k"), 0);
  EXPECT_EQ(mGoal::getCurValue("k_b"), 2);
}

TEST_F(GoalCommit, ACommitThatCompletesAQuestSkipsTheGoalsItRemoved) {
  ASSERT_TRUE(mQuest::Inst->accept("q", false));
  // Drops whatever accepting dispatched, so the comparison below covers the commit alone.
  heard.clear();
  // Three kills finish "a_kill", and "b_cap" already holds, so the quest completes inside this
  // commit and unregisters both goals while the commit is still working through them. The loop
  // must therefore check that a goal still exists before counting it.
  mGoal::commit(ACTION_ID::WP_KILL, 3, "", GOAL_COMMIT_MODE::ADD);
  EXPECT_EQ(mQuest::Inst->query("q")->state, QUEST_STATE::COMMITABLE);
  // "b_cap" came after "a_kill" in the snapshot but left with its quest: no count, no amount.
  EXPECT_EQ(heard, (std::vector<std::string>{"state a_kill done", "amount q"}));
  EXPECT_FALSE(mGoal::exists("a_kill"));
  EXPECT_FALSE(mGoal::exists("b_cap"));
}

TEST_F(GoalCommit, ValueQueriesOfMissingAndOddGoals) {
  own("k");
  mGoal::commit(ACTION_ID::KILL_COUNT, 25, "", GOAL_COMMIT_MODE::ADD);
  EXPECT_EQ(mGoal::getDbValue("k"), 100);
  // What is left to reach the value: 100 - 25 = 75. Progress is the quotient, 25 / 100.
  EXPECT_EQ(mGoal::getDeltaValue("k"), 75);
  EXPECT_FLOAT_EQ(mGoal::getProgress("k"), 0.25f);
  EXPECT_TRUE(mGoal::exists("k"));
  // "k1001" has a row but was not registered, and "nope" has no row either. Both read as 0 and not
  // done.
  for (const char* missing : {"k1001", "nope"}) {
    EXPECT_EQ(mGoal::getCurValue(missing), 0) << missing;
    EXPECT_FALSE(mGoal::exists(missing)) << missing;
    EXPECT_FALSE(mGoal::isDone(missing)) << missing;
  }
  EXPECT_EQ(mGoal::getDeltaValue("nope"), 0);

  // A type that is neither "min" nor "max" cannot be judged, so the goal counts as not done and
  // the type is logged as an error.
  own("odd");
  EXPECT_FALSE(mGoal::isDone("odd"));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "can't find goal type between"));
}

TEST_F(GoalCommit, ANullEntryOfADamagedSaveReadsAsZeroAndCountsNothing) {
  // SetUp has already started the managers without this save. The platform is therefore reset and
  // the zone, clock and SDK are put back by hand. The damaged text must be stored before
  // startManagers, so that mGoal starts with it.
  platform::resetAllForTests();
  platform::LocalTime::setUtcOffsetForTests(0);
  platform::LocalTime::setNowForTests(testing_support::kNowUnixMs);
  sdk = testing_support::FakeSdkBridge::install();
  store({{"s_goal_data", R"({"KILL_COUNT": {"_default_": {"k": null, "k2": {"userData": null, "commits": 4}}}})"}});
  startManagers<mGoal>(kCfg);
  mGoal::commit(ACTION_ID::KILL_COUNT, 1, "", GOAL_COMMIT_MODE::ADD);
  // The commit passes over the null entry with a warning instead of creating a count for it, so
  // the value stays 0 and not 1.
  EXPECT_EQ(mGoal::getCurValue("k"), 0);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "can't find goal entry by entryId k"));
  EXPECT_EQ(mGoal::getGoalList(ACTION_ID::KILL_COUNT, "", false)->at("k2")->commits, 4);  // no row: skipped
  mGoal::flushRecord();  // the entry is written back as it was
  EXPECT_NE(saved("s_goal_data").find(R"("k":null)"), std::string::npos) << saved("s_goal_data");
}

}  // namespace
