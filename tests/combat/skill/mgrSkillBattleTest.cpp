// What the skill manager answers a battle: the map's skills, the experience of a level, a skill by
// id and the groups once taken.
#include <string>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "combat/skill/mgrSkill.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ManagerFixture.h"

namespace {

class SkillBattle : public testing_support::ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    initRecord();
    loadCfg(R"({
      "exp_db": {"1": {"level": "1", "value0": 5, "value1": 50}, "2": {"level": "2", "value0": 10, "value1": 60},
                 "3": {"level": "3", "value0": 20}},
      "map_db": {"3": {"id": "3", "expKey": "value1"}, "4": {"id": "4", "expKey": "value9"}}
    })");
    cacheSkillDocument(R"([
      {"id": "s1", "group": 1},
      {"id": "s2", "group": 2, "includeMap": [3]},
      {"id": "s3", "group": 3, "excludeMap": [3]}
    ])");
    platform::GameObject::create("Main")->addComponent<mgrSkill>();
    runFrames(1);
  }
};

TEST_F(SkillBattle, TheMapsSkillsAndExperienceColumn) {
  GameManager::setMapId("3");
  mgrSkill::resetGameState();
  ASSERT_EQ(mgrSkill::skillListInGame.size(), 2u);
  EXPECT_EQ(mgrSkill::skillListInGame[0]->id, "s1");
  EXPECT_EQ(mgrSkill::skillListInGame[1]->id, "s2");
  // Level n needs the value of the row of level n + 1; the last level has no next one.
  EXPECT_EQ(mgrSkill::getExpValue(1), 60);
  EXPECT_EQ(mgrSkill::getExpValue(2), 0) << "level 3 has no value1";
  EXPECT_EQ(mgrSkill::getExpValue(3), -1);
  EXPECT_EQ(mgrSkill::getExpDb(2)->level, "2");
  EXPECT_EQ(mgrSkill::getExpDb(3), nullptr);

  GameManager::setMapId("4");
  mgrSkill::resetGameState();
  EXPECT_EQ(mgrSkill::getExpValue(1), -1);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "找不到经验表的key:value9"));
  EXPECT_EQ(mgrSkill::skillListInGame.size(), 2u) << "s2 only on map 3, s3 everywhere else";
}

TEST_F(SkillBattle, AnUnknownSkillIsWarnedAndAGroupIsRecordedOnce) {
  EXPECT_EQ(mgrSkill::getSkill("s2")->group, 2);
  EXPECT_EQ(mgrSkill::getSkill("zz"), nullptr);
  EXPECT_TRUE(logs.contains(platform::LogLevel::Warning, "找不到技能id:[zz]"));
  mgrSkill::useSkill(2);
  mgrSkill::useSkill(2);
  EXPECT_EQ(mgrSkill::skillUseState, (std::vector<int>{2}));
  EXPECT_EQ(saved(mgrSkill::kUseKey), "[2]");
}

}  // namespace
