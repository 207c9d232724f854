// The catalogue's lookups: experience per level, prices, skills by id and by group, weights, the
// use record, and what a completed quest unlocks and tells the player.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "progression/quest/mQuest.h"
#include "tests/combat/skill/SkillFixture.h"

namespace {

using SkillLookups = skill_test::SkillTest;

// Group 1 holds two ordinary levels and a repeatable skill, s1b has no price row, and s_q is the
// skill that the main quest unlocks.
const char* kDoc = R"([
  {"id": "s1", "group": 1, "weight": 5},
  {"id": "s1b", "group": 1},
  {"id": "s1r", "group": 1, "bRepeat": true},
  {"id": "s_q", "group": 2}
])";

TEST_F(SkillLookups, ExperienceEndsAtTheLastRowAndAMissingColumnIsLogged) {
  start(kDoc);
  ASSERT_EQ(mgrSkill::maxLevel, 3);
  // The cost of a level stands in the row of the next one: level 1 reads 10 from row 2, and level
  // 3 has no next row and gives -1.
  EXPECT_EQ(mgrSkill::getExpValue(1), 10);
  EXPECT_EQ(mgrSkill::getExpValue(mgrSkill::maxLevel - 1), 20) << "the last row's value";
  EXPECT_EQ(mgrSkill::getExpValue(mgrSkill::maxLevel), -1);
  EXPECT_EQ(mgrSkill::getExpDb(mgrSkill::maxLevel - 1)->level, "2");
  // Level 3 has a row, but the lookup stops short of maxLevel.
  EXPECT_EQ(mgrSkill::getExpDb(mgrSkill::maxLevel), nullptr);
  EXPECT_EQ(mgrSkill::getExpDb(-1), nullptr);

  GameManager::setMapId("6");
  // The experience column is chosen in the reset, so setting the map alone would leave the old
  // column in use.
  mgrSkill::resetGameState();
  EXPECT_EQ(mgrSkill::getExpValue(1), -1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "找不到经验表的key:value7"));
}

TEST_F(SkillLookups, AGapInTheLevelsEndsTheColumnsWhereTheRowsStop) {
  // Three rows, but level 3 is missing: the columns hold levels 1 and 2 only.
  start(kDoc, "1", R"({"map_db": {"1": {"id": "1", "expKey": "value0"}},
    "exp_db": {"1": {"level": "1", "value0": 5}, "2": {"level": "2", "value0": 10}, "4": {"level": "4", "value0": 40}}})");
  // maxLevel counts rows, not the highest level, so it is 3. The column stops at the gap as {5,
  // 10}, and index 2 finds nothing: the 40 of level 4 is never reached.
  ASSERT_EQ(mgrSkill::maxLevel, 3);
  EXPECT_EQ(mgrSkill::getExpValue(1), 10);
  EXPECT_EQ(mgrSkill::getExpValue(2), -1) << "past the column, not past the list";
  EXPECT_EQ(mgrSkill::getExpDb(2)->level, "2");
}

TEST_F(SkillLookups, PricesSkillsGroupsAndWeights) {
  start(kDoc);
  EXPECT_EQ(mgrSkill::getSkillPrice("s1"), 100);
  EXPECT_EQ(mgrSkill::getSkillPrice("s1b"), mgrSkill::kNoPrice) << "no skill_db row";
  // Prices follow the map at the time of the call, so no reset is needed between these checks.
  GameManager::setMapId("2");
  EXPECT_EQ(mgrSkill::getSkillPrice("s1"), 200);
  GameManager::setMapId("6");
  EXPECT_EQ(mgrSkill::getSkillPrice("s1"), 9999) << "the row lacks the map's column";

  EXPECT_EQ(mgrSkill::getSkill("s1b")->group, 1);
  EXPECT_EQ(mgrSkill::getSkill("nope"), nullptr);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "找不到技能id:[nope]"));
  // Group 1 has three skills, and the first in document order is returned.
  EXPECT_EQ(mgrSkill::getOne(1)->id, "s1");
  EXPECT_EQ(mgrSkill::getOne(9), nullptr);
  EXPECT_EQ(mgrSkill::getMaxLevel(1), 2) << "the repeatable one does not count";

  const auto& s1 = *mgrSkill::getSkill("s1");
  EXPECT_EQ(mgrSkill::getSkillWeight(s1), 5);
  mgrSkill::addModify("s1", -3);
  // Changes are summed on top of the document's weight: 5 - 3 + 1 = 3.
  mgrSkill::addModify("s1", 1);
  EXPECT_EQ(mgrSkill::getSkillWeight(s1), 3);
  // The sum would be 3 - 9 = -6, but the weight does not go below 0.
  mgrSkill::addModify("s1", -9);
  EXPECT_EQ(mgrSkill::getSkillWeight(s1), 0);
  mgrSkill::resetGameState();
  EXPECT_EQ(mgrSkill::getSkillWeight(s1), 5) << "weight changes belong to one battle";

  EXPECT_FALSE(mgrSkill::isUsedSkillGroup(1));
  mgrSkill::useSkill(1);
  // Taking the group again must not add a second entry to the saved record.
  mgrSkill::useSkill(1);
  EXPECT_TRUE(mgrSkill::isUsedSkillGroup(1));
  EXPECT_EQ(saved(mgrSkill::kUseKey), "[1]");
}

class SkillLookupsQuests : public SkillLookups {
 protected:
  void SetUp() override {
    SkillLookups::SetUp();
    // The listener is registered before start, so no tip is missed. The any_cast throws if a tip
    // carries anything but a std::string.
    QFEventDispatcher::RegisterEvent(BASE_MSG::UI_SHOW_TIP, &listener,
                                     [this](const std::any& text) { tips.push_back(std::any_cast<std::string>(text)); });
  }
  // Sends the state change that a quest would send. The immediate dispatch runs the handlers
  // before it returns, so callers can check the results on the next line.
  static void complete(const std::string& questId, QUEST_STATE state = QUEST_STATE::COMMITABLE) {
    auto e = std::make_shared<QuestStateChangeEvent>();
    e->state = state;
    e->questDb = db::get_quest_db_map().get(questId);
    QFEventDispatcher::DispatchEventImm(MSG::QUEST_STATE_CHANGE, e);
  }
  CommonLisener listener;
  std::vector<std::string> tips;
};

TEST_F(SkillLookupsQuests, AMainQuestUnlocksItsSkillsAndTipsTheMainText) {
  start(kDoc);
  // Start-up locks the skills that quests name, and the empty id in q_main's list is skipped.
  EXPECT_TRUE(mgrSkill::skillLockState.at("s_q"));
  EXPECT_EQ(mgrSkill::skillLockState.count(""), 0u);
  // The state is what matters: the same quest sent as UPDATABLE must do nothing before the real
  // completion below.
  complete("q_main", QUEST_STATE::UPDATABLE);
  EXPECT_TRUE(tips.empty()) << "only a quest that can be committed";

  complete("q_main");
  EXPECT_FALSE(mgrSkill::skillLockState.at("s_q"));
  EXPECT_EQ(mgrSkill::skillLockState.count(""), 0u) << "the empty entry unlocks nothing";
  EXPECT_EQ(saved(mgrSkill::kLockKey), R"({"s_q":false})");
  // The tip joins language row 20 with the quest's own description.
  EXPECT_EQ(tips, (std::vector<std::string>{"主线完成：击杀十只"}));
}

TEST_F(SkillLookupsQuests, DailyAndWeeklyQuestsTipTheirOwnText) {
  // Both quests have no skills to unlock, which must not keep the tip from showing. Their prefix
  // differs from the main quest's row 20.
  start(kDoc);
  complete("q_daily");
  complete("q_week");
  EXPECT_EQ(tips, (std::vector<std::string>{"恭喜完成任务：击杀十只", "恭喜完成任务：击杀十只"}));
}

}  // namespace
