// Shared pieces of the monster tests: the battle runner's configuration with a few extra roles,
// a started battle, and helpers that make monsters through the controller's factory.
#pragma once

#include <memory>
#include <string>

#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MonsterCreater.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityTower.h"
#include "platform/assets/Asset.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/BattleRunFixture.h"

namespace monster_test {

using MoveType = SkillStruct::MonsterMoveType;

// A tower kind that records what the factory asked of it.
class StandInTower : public EntityTower {
 public:
  int turned = 0;
  std::vector<std::string> skills;
  void initTowerDir() override { ++turned; }
  std::shared_ptr<EntitySkill> addSkill(const std::string& skillId) override {
    skills.push_back(skillId);
    return nullptr;
  }
};

class MonsterTest : public testing_support::BattleRunTest {
 protected:
  // The runner's configuration plus: "fast" (speed 4), "brief" (life time 2 s), "slow_death"
  // (3 s of "Dead"), "kill" (bKill), "ghost" (invisible), "loot" (a type-1 object) and buildings
  // "t0", "t1", "t4", "t9" of those tower classes, waves that never spawn and no item rings;
  // then `edit`.
  void start(const std::function<void(platform::Json&)>& edit = nullptr) {
    startBattle(battleConfig([&](platform::Json& d) {
      holdWaves(d);
      d["map_drop_item_db"] = platform::Json::object();
      auto& roles = d["role_db"];
      auto copy = [&](const std::string& id, platform::Json changes) {
        platform::Json row = roles["1001"];
        row["id"] = id;
        for (auto& [k, v] : changes.items()) row[k] = v;
        roles[id] = row;
      };
      copy("fast", {{"speed", 4}});
      copy("brief", {{"lifeTime", 2}});
      copy("slow_death", {{"deadTime", 3}});
      copy("kill", {{"bKill", true}});
      copy("ghost", {{"bInvisible", true}});
      copy("loot", {{"type", 1}, {"bKill", true}});
      for (int c : {0, 1, 4, 9})
        copy("t" + std::to_string(c), {{"type", 2}, {"classId", c}, {"prefab", ""}, {"deadEffect", ""}});
      roles["1"]["skillId"] = "";  // a bare hero: its row's skill would give it a weapon that shoots
      if (edit) edit(d);
    }));
    gm = GameManager::Inst;
    hero = gm->hero;
    cache<platform::PrefabAsset>({"Assets/Game/role/mon_1001.prefab", "Assets/Game/effect/mon_dead.prefab"});
  }

  // A spawn order of monster "1001".
  static MonsterCreater::CreateItem order(MoveType type, std::vector<float> startPos = {}, std::vector<float> destPos = {},
                                          const std::string& data3 = "", float data1 = 0, float data2 = 0) {
    MonsterCreater::CreateItem item;
    item.monsterType = type;
    item.startPos = std::move(startPos);
    item.destPos = std::move(destPos);
    item.data3 = data3;
    item.data1 = data1;
    item.data2 = data2;
    return item;
  }
  // One monster of a spawn order through the factory; the newest entry of the monster list.
  std::shared_ptr<Monster> spawn(MonsterCreater::CreateItem item) {
    if (item.monsterId.empty()) item.monsterId = "1001";
    gm->createMonster(item, MonsterCreateFrom::Wave);
    return gm->monsterList->getList().back();
  }
  // A standing monster at `at`.
  std::shared_ptr<Monster> standing(platform::Vector2 at, const std::string& id = "1001") {
    auto m = gm->createBoss(id);
    m->setBornPosition(at);
    return m;
  }
  platform::Vector2 velocity(const Monster& m) const {
    auto* body = m.rigidBody.get();
    return body ? body->velocity() : platform::Vector2{};
  }

  GameManager* gm = nullptr;
  std::shared_ptr<Hero> hero;
};

}  // namespace monster_test
