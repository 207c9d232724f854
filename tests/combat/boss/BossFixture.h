// Shared pieces of the boss tests: a started battle on the runner's configuration (waves held),
// the boss views cached, bosses made through the monster factory, and bullets of the hero.
#pragma once

#include <memory>
#include <string>

#include "battle/entity/DataBullet.h"
#include "battle/entity/EntityBullet.h"
#include "combat/boss/Boss_01.h"
#include "combat/boss/Boss_02.h"
#include "combat/boss/Boss_03.h"
#include "combat/boss/Boss_03_Ray.h"
#include "combat/boss/Boss_04.h"
#include "framework/core/MSG.h"
#include "tests/battle/actors/MonsterFixture.h"
#include "tests/support/MessageLog.h"

namespace boss_test {

class BossTest : public monster_test::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    // Bosses that end nothing: their fall would end the battle under the test.
    start([](platform::Json& d) {
      for (const char* id : {"b_102", "b_103", "b_104"})
        if (d["role_db"].contains(id)) d["role_db"][id]["bGameOver"] = false;
    });
    cache<platform::PrefabAsset>({"Assets/Game/role/boss_acid.prefab", "Assets/Game/role/boss_circle.prefab",
                                  "Assets/Game/role/boss_door.prefab", "Assets/Game/role/boss_egg.prefab",
                                  "Assets/Game/weapon/weapon_monster_1.prefab", "Assets/Game/bullet/bullet_monster_1.prefab",
                                  "Assets/Game/bullet/bullet_1.prefab"});
  }
  template <class T>
  std::shared_ptr<T> boss(const std::string& id, platform::Vector2 at = {3, 0}) {
    auto m = std::dynamic_pointer_cast<T>(gm->createBoss(id));
    if (m) m->setBornPosition(at);
    return m;
  }
  // A bullet of the hero with `hits` hits, lying at `at`.
  std::shared_ptr<EntityBullet> bullet(platform::Vector2 at, int hits = 3) {
    DataBullet d;
    d.resetFromDb("1");
    d.lifeCount = hits;
    auto b = gm->createBullet("1", *hero, d, hero.get(), 0);
    b->setBornPosition(at);
    b->curLifeCount = hits;
    return b;
  }
  // Frames until `done` holds, at most `limit`; the frames run.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      runFrames(1);
    }
    return done() ? limit : -1;
  }
  std::vector<std::shared_ptr<Boss_01>> acidPieces() const {
    std::vector<std::shared_ptr<Boss_01>> out;
    for (auto& m : gm->monsterList->getList())
      if (auto b = std::dynamic_pointer_cast<Boss_01>(m); b && !b->isDead) out.push_back(b);
    return out;
  }
};

}  // namespace boss_test
