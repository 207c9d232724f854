// The battle's preload: what the loading task receives for a map, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/controller/BattleSeams.h"
#include "battle/controller/GameManager.h"
#include "framework/app/TaskManager.h"
#include "framework/core/SkillStruct.h"
#include "progression/quest/mQuest.h"
#include "progression/quest/mgrDailyQuest.h"
#include "tests/support/BattleFixture.h"

namespace {

// Map "m": background, view, two waves; wave "w1" names monster "a" and group "g"; wave "w2" names
// monster "b", whose own wave "w9" brings "c"; group "g" holds "d"; hero "h" holds skill "sh",
// which adds weapon "wp" to the towers and to the hero; weapon "wp" fires bullet "b1", which splits
// into "b2", whose next bullet is "b3"; bullet "loop" names itself next; group "gx" is missing.
const char* kCfg = R"({
  "map_db": {"m": {"id": "m", "mode": 0, "bgName": "Assets/T/bg.png", "mapRes": "Assets/T/map.prefab",
                   "mapObj1": ["o", "1", "2"], "mapObj2": ["bad"]},
             "q": {"id": "q", "mode": 0}},
  "level_db": {"m": [{"id": "m", "idx": 0, "waveId": "w1"}, {"id": "m", "idx": 1, "waveId": "w2"}],
               "q": [{"id": "q", "idx": 0, "waveId": "wx"}]},
  "monster_wave_db": {
    "w1": [{"id": "w1", "idx": 0, "monsterIdList": ["a"], "groupIdList": ["g"]}],
    "w2": [{"id": "w2", "idx": 0, "monsterIdList": ["b"]}],
    "w9": [{"id": "w9", "idx": 0, "monsterIdList": ["c", "b"]}],
    "wx": [{"id": "wx", "idx": 0, "groupIdList": ["gx"]}]
  },
  "monster_group_db": {"g": [{"id": "g", "idx": 0, "monsterId": "d"}]},
  "role_db": {
    "h": {"id": "h", "type": -1, "prefab": "Assets/T/h.prefab", "skillId": "sh"},
    "o": {"id": "o", "type": 1, "prefab": "Assets/T/o.prefab"},
    "a": {"id": "a", "type": 0, "prefab": "Assets/T/a.prefab", "deadEffect": "Assets/T/dead.prefab"},
    "b": {"id": "b", "type": 0, "prefab": "Assets/T/b.prefab", "monsterWave": ["2", "w9"]},
    "c": {"id": "c", "type": 0, "prefab": "Assets/T/c.prefab"},
    "d": {"id": "d", "type": 0, "prefab": "Assets/T/d.prefab"},
    "boss": {"id": "boss", "type": 0, "prefab": "Assets/T/boss.prefab"}
  },
  "weapon_db": {"wp": {"id": "wp", "prefab": "Assets/T/wp.prefab", "bulletId": "b1"},
                "wl": {"id": "wl", "bulletId": "loop"}},
  "bullet_db": {"b1": {"id": "b1", "prefab": "Assets/T/b1.prefab", "fenLieBulletId": "b2"},
                "b2": {"id": "b2", "prefab": "Assets/T/b2.prefab", "nextBulletId": "b3"},
                "b3": {"id": "b3", "prefab": "Assets/T/b3.prefab"},
                "loop": {"id": "loop", "prefab": "Assets/T/loop.prefab", "nextBulletId": "loop", "boomBulletId": "loop"}},
  "goal_db": {"gq": {"id": "gq", "actionId": "KILL_COUNT", "type": "min", "value": 99}},
  "quest_db": {"wq": {"id": "wq", "type": 3, "goals": ["gq"], "boss_info": ["q", "boss", "45"]}}
})";

class BattlePreload : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install(kCfg);
    startManagers();
    BattleSeams::skills.getSkill = [](const std::string& id) -> std::shared_ptr<SkillStruct::sSkill> {
      if (id != "sh" && id != "sl") return nullptr;
      auto s = std::make_shared<SkillStruct::sSkill>();
      s->id = id;
      SkillStruct::sSkillOperate op;
      op.towerProp = SkillStruct::RoleProp::增加武器_S;
      op.roleProp = SkillStruct::HeroProp::增加武器_S;
      op.param.strValue = id == "sh" ? "wp" : "wl";
      s->operateList.push_back(op);
      return s;
    };
    BattleSeams::skills.skillListInGame = [] { return std::vector<std::shared_ptr<SkillStruct::sSkill>>{}; };
    TaskManager::setResBackend({[](const std::string&) { return false; },
                                [this](const std::string& url, TaskManager::ResKind kind, std::function<void()> done) {
                                  added.push_back((kind == TaskManager::ResKind::Sprite ? "sprite " : "view ") + url);
                                  done();
                                },
                                nullptr, nullptr});
  }
  // The list the preload gives the loading task for the map and hero.
  std::vector<std::string> preload(const std::string& map, const std::string& hero = "h") {
    added.clear();
    GameManager::setMapId(map);
    GameManager::heroId = hero;
    GameManager::create();
    auto task = TaskManager::create("battle");
    GameManager::Inst->onAddPreLoadRes(*task);
    task->loadAll();
    runFrames(2);
    GameManager::destroy();
    return added;
  }
  std::vector<std::string> added;
};

TEST_F(BattlePreload, AMapsListInOrder) {
  EXPECT_EQ(preload("m"), (std::vector<std::string>{
                              "view Assets/Game/res/prefab/role/HeroContainer.prefab",
                              "view Assets/Game/res/prefab/Tile.prefab",
                              "view Assets/Game/res/prefab/ItemSkill.prefab",
                              "sprite Assets/T/bg.png",
                              "view Assets/T/map.prefab",
                              "view Assets/T/o.prefab",  // mapObj1; mapObj2 is not three texts
                              "view Assets/T/h.prefab",
                              // skill "sh" adds "wp" to the towers and to the hero: twice
                              "view Assets/T/wp.prefab", "view Assets/T/b1.prefab", "view Assets/T/b2.prefab",
                              "view Assets/T/b3.prefab",
                              "view Assets/T/wp.prefab", "view Assets/T/b1.prefab", "view Assets/T/b2.prefab",
                              "view Assets/T/b3.prefab",
                              // wave w1: "a" with its dead effect, group "g": "d"
                              "view Assets/T/a.prefab", "view Assets/T/dead.prefab", "view Assets/T/d.prefab",
                              // wave w2: "b", whose own wave w9 brings "c" and names "b" again
                              "view Assets/T/b.prefab", "view Assets/T/c.prefab", "view Assets/T/b.prefab",
                          }));
}

TEST_F(BattlePreload, AMissingGroupIsLoggedAndAChainBackToItselfEnds) {
  preload("q");
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "找不到组id:gx"));
  GameManager::weaponId = "wl";
  const auto list = preload("q");
  EXPECT_EQ(std::count(list.begin(), list.end(), "view Assets/T/loop.prefab"), 1);
}

TEST_F(BattlePreload, AWeeklyQuestBossComesOnlyOnItsMap) {
  mgrDailyQuest::weekList = {"wq"};
  ASSERT_TRUE(mQuest::Inst->accept("wq", true));
  ASSERT_TRUE(mQuest::Inst->isUpdatable("wq"));

  GameManager::setMapId("m");
  GameManager::heroId = "h";
  GameManager::create();
  auto task = TaskManager::create("battle");
  GameManager::Inst->onAddPreLoadRes(*task);
  EXPECT_FALSE(GameManager::Inst->questMonster.has_value()) << "the boss of another map";
  GameManager::destroy();

  const auto list = preload("q");
  EXPECT_NE(std::find(list.begin(), list.end(), "view Assets/T/boss.prefab"), list.end());
  GameManager::setMapId("q");
  GameManager::create();
  task = TaskManager::create("battle");
  GameManager::Inst->onAddPreLoadRes(*task);
  ASSERT_TRUE(GameManager::Inst->questMonster.has_value());
  EXPECT_EQ(GameManager::Inst->questMonster->monsterId, "boss");
  EXPECT_FLOAT_EQ(GameManager::Inst->questMonster->time, 45);
  EXPECT_FALSE(GameManager::Inst->questMonster->bTip);
}

}  // namespace
