// Fixture of the bullet tests: the battle wiring on a small configuration (its own bullet rows,
// the shipped ball and line views), monsters with circle bodies on "Monster", an attacking role
// "r1" that is its own shooter, and a step that runs one frame (physics contacts) and then the
// battle's bullet pass, as the battle loop does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityBulletLine.h"
#include "battle/entity/EntityRole.h"
#include "battle/world/GameMap.h"
#include "framework/core/PoolManager.h"
#include "platform/physics/Collider2D.h"
#include "tests/battle/entity/EntityFixture.h"
#include "tests/support/BattleFixture.h"

namespace bullet_test {

constexpr const char* kBall = "Assets/Game/bullet/bullet_1.prefab";
constexpr const char* kLine = "Assets/Game/bullet/bullet_line_1.prefab";
constexpr const char* kMonsterView = "Assets/Test/monster.prefab";
constexpr float kDt = 1.0f / 60.0f;

// Bullet rows: "b3" three hits, "thr" three hits and through, "cyc" cyclic every 0.5 s, "boom"
// (boom bullet "bb"), "next" (next bullet "nb" after 0.5 s), "zi" (self-split children "zc",
// line "ln"), "ign" and "tim" (life time 2 with and without bIgnoreTime), "trk" homing, "still"
// speed 0, "keep" bKeepDir, "out" bOutScreen, class ids "c0", "c23", "c30", "c31", "cm1".
inline const char* kCfg = R"({
  "map_db": {"1": {"id": "1", "mode": 0, "maxMonsCount": 300, "statistics": [1]}},
  "role_db": {
    "r1": {"id": "r1", "type": -1, "hp": 100},
    "m1": {"id": "m1", "type": 0, "hp": 1000, "prefab": "Assets/Test/monster.prefab"}
  },
  "bullet_db": {
    "b3":    {"id": "b3", "speed": 8, "lifeTime": 10, "lifeCount": 3, "atk": 10, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "thr":   {"id": "thr", "speed": 8, "lifeTime": 10, "lifeCount": 3, "atk": 10, "bThrough": true, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "cyc":   {"id": "cyc", "speed": 0, "lifeTime": 10, "lifeCount": 999, "atk": 10, "atkDeltaTime": 0.5, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "boom":  {"id": "boom", "speed": 8, "lifeTime": 10, "lifeCount": 3, "atk": 10, "boomBulletId": "bb", "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "bb":    {"id": "bb", "speed": 0, "lifeTime": 1, "lifeCount": 1, "atk": 5, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "next":  {"id": "next", "speed": 0, "lifeTime": 10, "lifeCount": 1, "nextBulletId": "nb", "nextBulletTime": 0.5, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "nb":    {"id": "nb", "speed": 0, "lifeTime": 10, "lifeCount": 1, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "zi":    {"id": "zi", "speed": 0, "lifeTime": 10, "lifeCount": 1, "fenLieBulletId": "zc", "linkBulletId": "ln", "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "zc":    {"id": "zc", "speed": 0, "lifeTime": 10, "lifeCount": 1, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "ln":    {"id": "ln", "speed": 0, "lifeTime": 10, "lifeCount": 999, "bOutScreen": true, "prefab": "Assets/Game/bullet/bullet_line_1.prefab"},
    "ign":   {"id": "ign", "lifeTime": 2, "lifeCount": 1, "bIgnoreTime": true},
    "tim":   {"id": "tim", "lifeTime": 2, "lifeCount": 1},
    "trk":   {"id": "trk", "speed": 6, "lifeTime": 10, "lifeCount": 1, "bTrack": true, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "still": {"id": "still", "speed": 0, "lifeTime": 10, "lifeCount": 1, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "fly":   {"id": "fly", "speed": 6, "lifeTime": 10, "lifeCount": 1, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "keep":  {"id": "keep", "speed": 6, "lifeTime": 10, "lifeCount": 1, "bKeepDir": true, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "out":   {"id": "out", "speed": 6, "lifeTime": 10, "lifeCount": 1, "bOutScreen": true, "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "c0":    {"id": "c0", "classId": 0, "lifeTime": 1},
    "c23":   {"id": "c23", "classId": 23, "lifeTime": 1},
    "c30":   {"id": "c30", "classId": 30, "lifeTime": 1},
    "c31":   {"id": "c31", "classId": 31, "lifeTime": 1},
    "cm1":   {"id": "cm1", "classId": -1, "lifeTime": 1}
  },
  "exp_db": {"1": {"level": "1", "value0": 10}}
})";

// A monster body: a dynamic circle on "Monster" with an animator.
inline const char* kMonsterTree = R"({"name": "monster", "layer": "Monster", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3},
    {"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 8}]})";

using entity_test::cachePrefab;

// A monster whose verdict on a bullet contact the test sets.
class VerdictMonster : public Monster {
 public:
  int verdict = 0;
  int onHurtBefore(EntityBullet&) override { return verdict; }
};

class BulletTest : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install(cfg());
    cache<platform::PrefabAsset>({kBall, kLine});
    cachePrefab(kMonsterView, kMonsterTree);
    GameManager::setMapId("1");
    GameManager::create();
    gm = GameManager::Inst;
    GameMap::screenBulletOutSide = {-50, -50, 100, 100};
    hero = PoolManager::Inst().get<EntityRole>("test", "r1");
  }

  // The configuration the test installs.
  virtual std::string cfg() const { return kCfg; }

  template <class T = Monster>
  std::shared_ptr<T> monster(platform::Vector2 at) {
    auto m = PoolManager::Inst().get<T>(PoolId::Monster, "m1");
    m->setBornPosition(at);
    gm->monsterList->Add(m);
    return m;
  }

  // A bullet of `id` fired by `shooter` (the hero when null) for the hero, from `at`.
  std::shared_ptr<EntityBullet> bullet(const std::string& id, platform::Vector2 at = {},
                                       BulletDataResetMode mode = BulletDataResetMode::FromDb,
                                       EntityShooter* shooter = nullptr, const DataBullet* data = nullptr) {
    DataBullet d;
    d.resetFromDb(id);
    auto b = gm->createBullet(id, shooter ? *shooter : *hero, data ? *data : d, hero.get(), static_cast<int>(mode));
    b->setBornPosition(at);
    return b;
  }

  // The bullets of the battle's list with the id, oldest first.
  std::vector<std::shared_ptr<EntityBullet>> bulletsOf(const std::string& id) const {
    std::vector<std::shared_ptr<EntityBullet>> out;
    for (auto& b : gm->bulletList->getList())
      if (b->bulletId == id) out.push_back(b);
    return out;
  }

  // One frame (physics and its contacts), then the battle's bullet pass.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      runFrames(1);
      GameManager::deltaTime = kDt;
      gm->bulletList->DoForeach();
    }
  }

  static platform::physics::Collider2D* colliderOf(EntityRole& r) { return r.collider2d.get(); }

  GameManager* gm = nullptr;
  std::shared_ptr<EntityRole> hero;
};

}  // namespace bullet_test
