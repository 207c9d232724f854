/*
 * Checks what the skill manager builds in its first frame from three sources: the cached skill
 * document, the configuration tables and the player's record. The tests prepare these sources, add
 * the component, run one frame and then read the manager's static tables. Since those tables are
 * static and the document is unloaded after reading, a second start within a test needs a reset
 * and a newly cached document.
 */
#include <string>

#include <gtest/gtest.h>

#include "combat/skill/mgrSkill.h"
#include "platform/scene/GameObject.h"
#include "tests/support/ManagerFixture.h"

using platform::GameObject;

namespace {

class SkillStart : public testing_support::ManagerTest {
 protected:
  // The record, the tables and the document must be in place before the frame runs, because the
  // manager reads them then.
  void start(const std::string& document = testing_support::kSkillDocument) {
    initRecord();
    loadCfg();
    cacheSkillDocument(document);
    GameObject::create("Main")->addComponent<mgrSkill>();
    runFrames(1);
  }
};

TEST_F(SkillStart, ReadsTheCachedDocumentWithItsDefaultsAndUnloadsIt) {
  start();
  ASSERT_EQ(mgrSkill::skillList.size(), 2u);
  const auto& first = *mgrSkill::skillList[0];
  EXPECT_EQ(first.id, "s1");
  EXPECT_EQ(first.weight, 1);  // absent: 1
  EXPECT_TRUE(first.operateList.empty());
  const auto& second = *mgrSkill::skillList[1];
  EXPECT_EQ(second.weight, 5);
  EXPECT_EQ(second.includeMap, std::vector<int>{3});
  ASSERT_EQ(second.operateList.size(), 1u);
  EXPECT_EQ(second.operateList[0].roleProp, SkillStruct::HeroProp::R_幸运值);
  EXPECT_EQ(second.operateList[0].param.paramFun, SkillStruct::ParamFun::加);
  EXPECT_FLOAT_EQ(second.operateList[0].param.floatValue, 0.5f);
  EXPECT_FALSE(ResLoader::isCached<platform::TextAsset>(mgrSkill::kSkillDataPath));
}

TEST_F(SkillStart, BuildsTheExperienceTableByLevelAndThePriceColumns) {
  start();
  EXPECT_EQ(mgrSkill::maxLevel, 3);
  // Slot 0 is an empty filler, so three rows make four entries and the index equals the level.
  ASSERT_EQ(mgrSkill::expList.size(), 4u);
  EXPECT_EQ(mgrSkill::expList[0], nullptr);
  EXPECT_EQ(mgrSkill::expList[2]->level, "2");
  // One list per declared column, index k holding level k + 1.
  EXPECT_EQ(mgrSkill::expValues.size(), 5u);
  EXPECT_EQ(mgrSkill::expValues.at("value1"), (std::vector<float>{50, 60, 70}));
  EXPECT_EQ(mgrSkill::skill_price_data.at("s1"),
            (std::map<std::string, int>{{"price0", 100}, {"price1", 200}, {"price2", 300}}));
}

TEST_F(SkillStart, QuestSkillsStartLockedUnlessTheRecordSaysOtherwise) {
  // The saved state is JSON text inside a JSON record, hence the quoted array. It must be written
  // before start, which loads the record.
  sdk->files["record_proj38"] = platform::codec::dumpJson(
      platform::Json{{"__age__", "1"}, {"__version__", "2"}, {"__files__", ""}, {"skill_use_state", "[1, 4]"}});
  start();
  EXPECT_TRUE(mgrSkill::skillLockState.at("s_locked"));
  EXPECT_EQ(mgrSkill::skillLockState.count(""), 0u);  // empty ids are skipped
  EXPECT_EQ(mgrSkill::skillUseState, (std::vector<int>{1, 4}));
  EXPECT_EQ(FileRecord::getData("skill_lock_state"), std::nullopt);  // nothing saved here

  // A saved false wins over the default lock when the manager starts again.
  FileRecord::setData("skill_lock_state", std::string(R"({"s_locked": false})"));
  mgrSkill::resetForTests();
  cacheSkillDocument();
  GameObject::create("Main2")->addComponent<mgrSkill>();
  runFrames(1);
  EXPECT_FALSE(mgrSkill::skillLockState.at("s_locked"));
}

TEST_F(SkillStart, ABadDocumentOrSkillIsLoggedAndLeftOut) {
  start(R"([{"id": "ok"}, {"id": "bad", "weight": "heavy"}])");
  // A weight of the wrong type costs only that skill. The logged index 1 is its position in the
  // array, counted from 0.
  ASSERT_EQ(mgrSkill::skillList.size(), 1u);
  EXPECT_EQ(mgrSkill::skillList[0]->id, "ok");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "skill [1] is left out"));

  mgrSkill::resetForTests();
  cacheSkillDocument("{not an array");
  GameObject::create("Main2")->addComponent<mgrSkill>();
  runFrames(1);
  EXPECT_TRUE(mgrSkill::skillList.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "not a JSON array of skills"));
}

TEST_F(SkillStart, WithoutThePreloadTheCatalogueIsEmptyAndSaysSo) {
  initRecord();
  loadCfg();
  // Everything but the cached document is prepared, so the empty list and the error come from its
  // absence alone.
  GameObject::create("Main")->addComponent<mgrSkill>();
  runFrames(1);
  EXPECT_TRUE(mgrSkill::skillList.empty());
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "the skill document is not loaded"));
}

}  // namespace
