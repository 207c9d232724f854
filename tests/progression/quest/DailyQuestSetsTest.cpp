// Daily and weekly quest sets: first use, the day and week changes, the all-done reward and
// taking weekly quests, from Tuesday 2030-01-15 on the manager fixture's clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "platform/core/LocalTime.h"
#include "progression/inventory/mItem.h"
#include "progression/quest/mGoal.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "tests/support/ProgressionFixture.h"

namespace {

using Ids = std::vector<std::string>;

// Daily sets "1", "2", "3" (orders 1, 2, 3, listed out of order) of five quests each, "1"
// rewarding 100 coins and 5 diamonds; weekly sets "100" and "101" of three quests. Every quest
// has one goal of its own.
std::string config() {
  // The sets are written out here, while their quests and goals are generated below. Set "3"
  // stands before "2" so that a rotation by table position instead of by order would fail.
  platform::Json cfg = platform::codec::parseJson(R"({
    "item_db": {"1": {"id": "1"}, "2": {"id": "2", "initCount": 100}},
    "daily_quest_db": {
      "1": {"idx": "1", "order": 1, "quest_type": 1, "all_quest_reward1": ["2", "100"], "all_quest_reward2": ["1", "5"],
            "questId1": "d11", "questId2": "d12", "questId3": "d13", "questId4": "d14", "questId5": "d15"},
      "3": {"idx": "3", "order": 3, "quest_type": 1,
            "questId1": "d31", "questId2": "d32", "questId3": "d33", "questId4": "d34", "questId5": "d35"},
      "2": {"idx": "2", "order": 2, "quest_type": 1, "all_quest_reward1": ["2", "1", "1"],
            "questId1": "d21", "questId2": "d22", "questId3": "d23", "questId4": "d24", "questId5": "d25"},
      "100": {"idx": "100", "quest_type": 3, "questId1": "w1", "questId2": "w2", "questId3": "w3"},
      "101": {"idx": "101", "quest_type": 3, "questId1": "w4", "questId2": "w5", "questId3": "w6"}
    }
  })");
  auto& goals = cfg["goal_db"] = platform::Json::object();
  auto& quests = cfg["quest_db"] = platform::Json::object();
  // Quest, goal and target share one id, so progress on one quest can't move another.
  auto add = [&](const std::string& id, int type) {
    goals[id] = {{"id", id}, {"actionId", "KILL_COUNT"}, {"targetId", id}, {"type", "min"}, {"value", 10}, {"bReset", true}};
    quests[id] = {{"id", id}, {"type", type}, {"goals", {id}}};
  };
  // Builds "d11" to "d35" as daily quests of type 1; the next loop adds "w1" to "w6" of type 3.
  for (const char* set : {"1", "2", "3"})
    for (int i = 1; i <= 5; ++i) add(std::string("d") + set + std::to_string(i), 1);
  for (int i = 1; i <= 6; ++i) add("w" + std::to_string(i), 3);
  return platform::codec::dumpJson(cfg);
}

// 24 * 60 * 60 * 1000 milliseconds.
constexpr int64_t kDayMs = 86'400'000;

// The tests move the clock and call open(), which lets dateJudge() compare the current time with
// the saved record and swap the sets. Quest states, the static lists and the saved "daily_data"
// then show the result. Within a test the record carries over from one opening to the next.
class DailyQuestSets : public testing_support::ProgressionTest {
 protected:
  // The listener counts how often the event for the reward is sent, both when the reward becomes
  // collectable and when it is taken.
  void SetUp() override {
    ProgressionTest::SetUp();
    QFEventDispatcher::RegisterCommonEvent(MSG::DAILY_CAN_GET_ALL_REWARD, [this](const std::any&) { ++canGetAll; });
  }
  void start() { startManagers<mItem, mGoal, mQuest, mgrDailyQuest>(config()); }
  // The screen opens (as it does: sets "1" and "100" on first use).
  static void open(const std::string& dailyId = "1", const std::string& weekId = "100") {
    // The two ids matter on first use. Later openings pass the same defaults, yet the sets move on
    // from the recorded ones.
    mgrDailyQuest::Inst->dateJudge(dailyId, weekId);
  }
  // The days count from the fixture's start and not from the last call, so daysLater(1) followed
  // by daysLater(2) moves on by one more day.
  static void daysLater(int days) {
    platform::LocalTime::setNowForTests(testing_support::kNowUnixMs + days * kDayMs);
  }
  static mgrDailyQuest& daily() { return *mgrDailyQuest::Inst; }
  static mQuest& quests() { return *mQuest::Inst; }
  static QUEST_STATE state(const std::string& id) {
    // A quest without a record gives a null pointer, which is reported as NONE.
    auto* record = quests().query(id);
    return record ? record->state : QUEST_STATE::NONE;
  }
  // Keeps the given order, so comparing the result with the input shows that the whole set is
  // accepted, and an empty result shows that none of it is.
  static Ids accepted(const Ids& ids) {
    Ids out;
    for (const auto& id : ids)
      if (quests().isAccept(id)) out.push_back(id);
    return out;
  }
  static platform::Json record() { return platform::codec::parseJson(saved("daily_data")); }

  int canGetAll = 0;
};

const Ids kSet1 = {"d11", "d12", "d13", "d14", "d15"};
const Ids kSet2 = {"d21", "d22", "d23", "d24", "d25"};
const Ids kWeek100 = {"w1", "w2", "w3"};
const Ids kWeek101 = {"w4", "w5", "w6"};

// Daily quests start running at once, while weekly ones are only offered and wait for
// registerWeek().
TEST_F(DailyQuestSets, TheFirstOpeningTakesBothSetsAndAcceptsOnlyTheDailyQuests) {
  start();
  open();
  EXPECT_EQ(mgrDailyQuest::dailyList, kSet1);
  for (const auto& id : kSet1) EXPECT_EQ(state(id), QUEST_STATE::UPDATABLE) << id;
  EXPECT_EQ(mgrDailyQuest::weekList, kWeek100);
  EXPECT_EQ(accepted(kWeek100), Ids{});
  // No weekly quest has been taken yet, so there is no current one.
  EXPECT_EQ(daily().getCurWeekQuestId(), std::nullopt);
  EXPECT_EQ(daily().getUnfinishedDaily(), kSet1);
  // The first use reads the rewards too.
  EXPECT_EQ(daily().allReward1, (Ids{"2", "100"}));
  EXPECT_EQ(daily().allReward2, (Ids{"1", "5"}));

  // Both sets and both times are saved by the same opening. The finish count starts at 0 and the
  // weekly refresh is available.
  auto r = record();
  EXPECT_EQ(r["lastDailyId"], "1");
  EXPECT_EQ(r["lastWeekId"], "100");
  EXPECT_EQ(r["lastDailyTime"], Tools::nowSecond());
  EXPECT_EQ(r["lastWeekTime"], Tools::nowSecond());
  EXPECT_EQ(r["canRandom"], true);
  EXPECT_EQ(r["finishCount"], 0);
}

// Each case pairs one valid id with one that has no row. Neither half may be taken, because saving
// one alone would leave a record with half of it missing.
TEST_F(DailyQuestSets, AFirstOpeningNamingASetWithoutARowTakesAndSavesNothing) {
  for (auto ids : {std::pair{"9", "100"}, std::pair{"1", "999"}}) {
    // Both cases need a first opening, so the fixture is rebuilt by hand. The calls stay balanced:
    // this TearDown() closes the SetUp() made by the test framework, and the framework closes the
    // last one made here.
    TearDown();
    SetUp();
    start();
    open(ids.first, ids.second);
    EXPECT_EQ(saved("daily_data"), "") << ids.first << " " << ids.second;
    EXPECT_EQ(mgrDailyQuest::dailyList, Ids{}) << ids.first;
    EXPECT_EQ(accepted(kSet1), Ids{}) << ids.first;
  }
}

// Moves from Tuesday to Wednesday, so the day changes while the week stays the same.
TEST_F(DailyQuestSets, TheNextDayCancelsTheOldSetAndAcceptsTheNextByOrder) {
  start();
  open();
  // Finishing fills the quest's goal and leaves it completed but unclaimed, the state in which a
  // player could lose a reward.
  quests().finishQuest("d11");
  ASSERT_EQ(state("d11"), QUEST_STATE::COMMITABLE);
  daysLater(1);  // Wednesday
  open();
  EXPECT_EQ(logs.count(mgrDailyQuest::kNewDayLog), 1);
  EXPECT_FALSE(logs.contains(mgrDailyQuest::kNewWeekLog));
  // A completed but unclaimed quest goes with its set.
  EXPECT_EQ(accepted(kSet1), Ids{});
  // Set "2" follows set "1" by its order, although set "3" stands before it in the table.
  EXPECT_EQ(mgrDailyQuest::dailyList, kSet2);
  EXPECT_EQ(accepted(kSet2), kSet2);
  EXPECT_EQ(record()["lastDailyId"], "2");
  EXPECT_EQ(record()["lastDailyTime"], Tools::nowSecond());
  // The weekly set and its recorded id stay, since Wednesday is in the same week.
  EXPECT_EQ(mgrDailyQuest::weekList, kWeek100);
  EXPECT_EQ(record()["lastWeekId"], "100");
  // Set "2"'s reward list has three entries: no reward.
  EXPECT_EQ(daily().allReward1, Ids{});

  // The same day again changes nothing.
  open();
  // Still one day change in the log: the second opening found today's time in the record.
  EXPECT_EQ(logs.count(mgrDailyQuest::kNewDayLog), 1);
  EXPECT_EQ(record()["lastDailyId"], "2");
}

// Set "3" has the highest order, so the next one wraps round to order 1.
TEST_F(DailyQuestSets, TheLastDailySetIsFollowedByTheFirst) {
  const int64_t now = Tools::nowSecond();
  // The record is stored before the start and carries today's time for both sets. One day later
  // only the daily set is due, so the weekly one doesn't disturb the result.
  store({{"daily_data", platform::codec::dumpJson(platform::Json{{"lastWeekTime", now},
                                                                 {"lastWeekId", "100"},
                                                                 {"lastDailyTime", now},
                                                                 {"lastDailyId", "3"}})}});
  start();
  daysLater(1);
  open();
  EXPECT_EQ(record()["lastDailyId"], "1");
  EXPECT_EQ(mgrDailyQuest::dailyList, kSet1);
}

// The refresh and the taken quest "w4" come first, so that the new week has both to undo.
TEST_F(DailyQuestSets, ANewWeekChangesBothSetsAndAllowsARefreshAgain) {
  start();
  open();
  // The refresh moves the weekly set from "100" to "101" and uses up the one allowed.
  daily().randomWeekList();
  EXPECT_FALSE(mgrDailyQuest::dailyRecode.canRandom);
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastWeekId, "101");
  EXPECT_EQ(mgrDailyQuest::weekList, kWeek101);
  daily().registerWeek("w4");

  daysLater(5);  // Sunday 2030-01-20 starts the next week
  open();
  // Five days have passed, but the opening makes one change and not five: the daily set goes from
  // "1" to "2".
  EXPECT_EQ(logs.count(mgrDailyQuest::kNewDayLog), 1);
  EXPECT_EQ(logs.count(mgrDailyQuest::kNewWeekLog), 1);
  auto r = record();
  // From "101" the weekly set returns to "100", since the table has two of them.
  EXPECT_EQ(r["lastWeekId"], "100");
  EXPECT_EQ(r["canRandom"], true);
  EXPECT_EQ(r["lastWeekTime"], Tools::nowSecond());
  EXPECT_EQ(r["lastDailyId"], "2");
  EXPECT_EQ(mgrDailyQuest::weekList, kWeek100);
  // The old week's quest was still running and is cancelled along with its set.
  EXPECT_FALSE(quests().isAccept("w4"));
}

// The reward depends on the number of completed daily quests reaching the size of the set, five
// here.
TEST_F(DailyQuestSets, CompletingTheWholeDailySetMakesTheRewardCollectableOnce) {
  start();
  open();
  for (const auto& id : Ids{"d11", "d12", "d13", "d14"}) quests().finishQuest(id);
  // A weekly completion in between does not count.
  daily().registerWeek("w1");
  // A weekly quest sends the same kind of completion. If it counted, this would be the fifth and
  // the reward would open too early.
  quests().finishQuest("w1");
  EXPECT_FALSE(mgrDailyQuest::dailyRecode.canGetAllReward);
  EXPECT_EQ(canGetAll, 0);
  quests().finishQuest("d15");
  EXPECT_TRUE(mgrDailyQuest::dailyRecode.canGetAllReward);
  EXPECT_EQ(canGetAll, 1);
  // Five and not six, so the weekly quest left no trace in the count.
  EXPECT_EQ(record()["finishCount"], 5);
  EXPECT_EQ(record()["canGetAllReward"], true);
}

// Taking the reward gives coins and diamonds, shows one popup for each pair, clears the flag and
// sends the event once more.
TEST_F(DailyQuestSets, CollectingGrantsBothPairsOnceWithTheirPopups) {
  start();
  open();
  // Collected before any further check: the first opening prepared the rewards.
  for (const auto& id : kSet1) quests().finishQuest(id);
  // Completing the set has already raised the counter, so it is cleared to count only what
  // takeAllReward() sends.
  canGetAll = 0;
  const int coins = mItem::Inst->getItemAmount("2");
  daily().takeAllReward();
  // The pair ["2", "100"] is read as item id and amount; the second pair adds 5 of item "1".
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 100);
  EXPECT_EQ(mItem::Inst->getItemAmount("1"), 5);
  // The entries are read by index below, so the test stops if there are fewer.
  ASSERT_EQ(side.rewardPopups.size(), 2u);
  EXPECT_EQ(side.rewardPopups[0].itemId, "2");
  EXPECT_EQ(side.rewardPopups[0].count, 100);
  EXPECT_EQ(side.rewardPopups[1].itemId, "1");
  EXPECT_EQ(side.rewardPopups[1].count, 5);
  // The items are already in the inventory, so the popups are for display and must not grant them
  // again.
  for (const auto& popup : side.rewardPopups) EXPECT_EQ(popup.reason, showItemType::ONLY_SHOW);
  EXPECT_EQ(canGetAll, 1);
  EXPECT_EQ(record()["canGetAllReward"], false);

  // The flag was cleared by the first call, so this one gives no items, no popup and no event.
  daily().takeAllReward();
  EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 100);
  EXPECT_EQ(side.rewardPopups.size(), 2u);
  EXPECT_EQ(canGetAll, 1);
}

// One weekly quest runs at a time. Taking "w2" cancels the running "w1", but "w2" is completed
// when "w3" is taken, so its reward stays claimable.
TEST_F(DailyQuestSets, TakingASecondWeeklyQuestCancelsARunningOneButKeepsACompletedOne) {
  start();
  open();
  daily().registerWeek("w1");
  EXPECT_EQ(daily().getCurWeekQuestId(), "w1");
  daily().registerWeek("w2");
  EXPECT_FALSE(quests().isAccept("w1"));
  EXPECT_EQ(daily().getCurWeekQuestId(), "w2");

  quests().finishQuest("w2");
  daily().registerWeek("w3");
  EXPECT_EQ(state("w2"), QUEST_STATE::COMMITABLE);
  EXPECT_EQ(state("w3"), QUEST_STATE::UPDATABLE);
  // The current quest is the running "w3", even though "w2" is still held and comes earlier in the
  // set.
  EXPECT_EQ(daily().getCurWeekQuestId(), "w3");
}

// Claiming moves a quest to FINISHED and removes it from the list, while the others keep their
// order.
TEST_F(DailyQuestSets, TheUnfinishedDailyListDropsClaimedQuests) {
  start();
  // Before the first opening no set has been taken, so the list is empty.
  EXPECT_EQ(daily().getUnfinishedDaily(), Ids{});
  open();
  quests().finishQuest("d12");
  quests().commit("d12", false);
  ASSERT_EQ(state("d12"), QUEST_STATE::FINISHED);
  EXPECT_EQ(daily().getUnfinishedDaily(), (Ids{"d11", "d13", "d14", "d15"}));
}

// Uses the shipped tables with the ids that the screen passes on first use. It fails when those
// sets are missing or their quests name rows that don't exist.
TEST_F(DailyQuestSets, TheShippedSetsServeTheQuestScreensFirstOpeningAndRotate) {
  startManagers<mItem, mGoal, mQuest, mgrDailyQuest>(testing_support::shippedCfgText());
  open();
  EXPECT_EQ(mgrDailyQuest::dailyList, (Ids{"101", "102"}));
  EXPECT_EQ(accepted(mgrDailyQuest::dailyList), mgrDailyQuest::dailyList);
  ASSERT_EQ(mgrDailyQuest::weekList.size(), 3u);
  EXPECT_EQ(accepted(mgrDailyQuest::weekList), Ids{});
  // Follows the references from the set to the quest and on to its name and goal, so a broken link
  // is reported with the quest's id.
  for (const auto& id : mgrDailyQuest::weekList) {
    auto quest = db::get_quest_db(id);
    ASSERT_TRUE(quest) << id;
    EXPECT_EQ(quest->type, QUEST_TYPE::WEEK) << id;
    EXPECT_TRUE(db::get_language_db(quest->name)) << id;
    // The size has to be checked before goals[0] is read.
    ASSERT_EQ(quest->goals.size(), 1u) << id;
    EXPECT_TRUE(db::get_goal_db(quest->goals[0])) << id;
  }
  daysLater(1);
  open();
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastDailyId, "2");
  // One day after the previous opening: the set goes from "2" back to "1", so the shipped tables
  // rotate between two daily sets.
  daysLater(2);
  open();
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastDailyId, "1");
  daily().randomWeekList();
  EXPECT_EQ(mgrDailyQuest::dailyRecode.lastWeekId, "101");
}

}  // namespace
