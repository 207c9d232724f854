// Fixture of the skill catalogue tests: the battle's start-up on a small configuration and a skill
// document of the test's own, the skill manager through its first frame, a battle object on a
// chosen map and a bare hero whose owned skills and carried weapons the test sets directly.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntitySkill.h"
#include "battle/entity/EntityWeapon.h"
#include "combat/skill/mgrSkill.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RoleTables.h"
#include "platform/core/Frame.h"
#include "tests/support/BattleFixture.h"

namespace skill_test {

// Maps: "1" plain (expKey value0, price0, supers after 5 minutes), "2" price1, "3" climbing tower,
// "4" tower defence with a wall, "5" tower defence without one (the dead variant), "6" an
// experience column that does not exist. Experience levels 1 to 3; skill prices of "s1".
inline const char* kSkillCfg = R"({
  "map_db": {
    "1": {"id": "1", "mode": 0, "expKey": "value0", "priceKey": "price0", "supMin": 5},
    "2": {"id": "2", "mode": 0, "expKey": "value0", "priceKey": "price1"},
    "3": {"id": "3", "mode": 2, "expKey": "value0", "priceKey": "price0"},
    "4": {"id": "4", "mode": 1, "wallId": "wall", "expKey": "value0", "priceKey": "price0"},
    "5": {"id": "5", "mode": 3, "expKey": "value0", "priceKey": "price0"},
    "6": {"id": "6", "mode": 0, "expKey": "value7", "priceKey": "price9"}
  },
  "exp_db": {
    "1": {"level": "1", "value0": 5, "value1": 50},
    "2": {"level": "2", "value0": 10, "value1": 60},
    "3": {"level": "3", "value0": 20, "value1": 70}
  },
  "skill_db": {"s1": {"id": "s1", "price0": 100, "price1": 200}},
  "water_db": {"w2": {"id": "w2"}, "w1": {"id": "w1"}, "w3": {"id": "w3"}},
  "language_db": {
    "20": {"id": "20", "chinese": "主线完成：", "english": "Main quest done: ", "fanti": "主線完成："},
    "qd": {"id": "qd", "chinese": "击杀十只", "english": "Kill ten", "fanti": "擊殺十隻"},
    "n_s1": {"id": "n_s1", "chinese": "一号", "english": "One", "fanti": "一號"}
  },
  "quest_db": {
    "q_main": {"id": "q_main", "type": 0, "desc": "qd", "skillIds": ["s_q", ""]},
    "q_daily": {"id": "q_daily", "type": 1, "desc": "qd", "skillIds": []},
    "q_week": {"id": "q_week", "type": 3, "desc": "qd", "skillIds": []}
  }
})";

class SkillTest : public testing_support::BattleTest {
 public:
  // Start-up on the configuration and `document`; the battle of `mapId` with a bare hero.
  void start(const std::string& document, const std::string& mapId = "1", const std::string& cfg = kSkillCfg) {
    compose::BattleSetup s;
    s.dataDir = dataDir / "battle";
    s.assetsRoot = testing_support::sourceDir() / "assets";
    s.cfgText = cfg;
    s.skillText = document;
    ASSERT_TRUE(compose::installBattle(s));
    platform::GameObject::create("Main")->addComponent<mgrSkill>();
    platform::Frame::runFrames(1);
    GameManager::setMapId(mapId);
    GameManager::create();
    ASSERT_NE(GameManager::Inst, nullptr);
    hero = std::make_shared<Hero>();
    GameManager::Inst->hero = hero;
  }

  // The hero owns these catalogue skills (added directly: no skill applies anything).
  void own(const std::vector<std::string>& ids) {
    for (const auto& id : ids) hero->skillList.push_back(std::make_shared<EntitySkill>(id, mgrSkill::getSkill(id)));
  }
  void carry(const std::vector<std::string>& weaponIds) {
    for (const auto& id : weaponIds) {
      auto w = std::make_shared<EntityWeapon>();
      w->weaponId = id;
      hero->weaponList.push_back(w);
    }
  }

  static std::vector<std::string> ids(const mgrSkill::SkillList& skills) {
    std::vector<std::string> out;
    for (const auto& s : skills) out.push_back(s->id.value_or(""));
    return out;
  }
  // Every skill offerable now (no supers).
  static std::set<std::string> offerable() {
    auto all = ids(mgrSkill::randomSkills(99999, 0, false));
    return {all.begin(), all.end()};
  }
  static std::string saved(const std::string& key) { return FileRecord::getData(key).value_or(""); }

  std::shared_ptr<Hero> hero;
};

}  // namespace skill_test
