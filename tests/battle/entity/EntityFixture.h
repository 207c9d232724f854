// Shared pieces of the entity tests: a small configuration, role views put in the resource cache,
// a battle object, and recording stand-ins for the bullets, the attacking role and the mover.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/actors/MoveBase.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "framework/core/PoolManager.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/codec/Json.h"
#include "tests/support/BattleFixture.h"

namespace entity_test {

// Map "1"; role "r1" (the attacker, no view), roles "t1" (a target with a view), "tk" (killable),
// "ti" (immune to cold, immune to knock-back), "ts" (pierce shield), "tw" (weak to fire);
// monsters "m1"; a tower-defence enemy "td" and a hero-scaled enemy "hl"; bullets "b1" (atk 10)
// and "bt" (tracking); weapon "w1".
inline const char* kCfg = R"({
  "map_db": {"1": {"id": "1", "mode": 0, "maxMonsCount": 300, "statistics": [1]},
             "td": {"id": "td", "mode": 1}},
  "role_db": {
    "r1": {"id": "r1", "type": -1, "hp": 100, "speed": 3},
    "t1": {"id": "t1", "type": 0, "hp": 100, "prefab": "Assets/Test/role.prefab", "anti": 2},
    "tk": {"id": "tk", "type": 0, "hp": 100, "bKill": true, "prefab": "Assets/Test/role.prefab"},
    "ti": {"id": "ti", "type": 0, "hp": 100, "hurtImm": 3, "bImmunity": false, "anti": 1,
           "prefab": "Assets/Test/role.prefab"},
    "tn": {"id": "tn", "type": 0, "hp": 100, "bImmunity": true, "prefab": "Assets/Test/role.prefab"},
    "ts": {"id": "ts", "type": 0, "hp": 100, "bChuanCiShield": true, "prefab": "Assets/Test/role.prefab"},
    "tw": {"id": "tw", "type": 0, "hp": 100, "weakType": 4, "prefab": "Assets/Test/role.prefab"},
    "m1": {"id": "m1", "type": 0, "hp": 10},
    "td": {"id": "td", "type": 0, "hp": 7, "hpList": [100, 200], "atkList": [3, 4], "atk": 9},
    "hl": {"id": "hl", "type": 0, "hp": 7, "hpRateWithHero": 10},
    "late": {"id": "late", "type": 0, "hp": 10, "prefab": "Assets/Game/res/prefab/Tile.prefab"}
  },
  "bullet_db": {"b1": {"id": "b1", "classId": 0, "atk": 10, "lifeTime": 2, "lifeCount": 1},
                "bt": {"id": "bt", "classId": 0, "atk": 10, "bTrack": true}},
  "weapon_db": {"w1": {"id": "w1", "classId": 0, "bulletId": "b1", "skillId": "sw"}},
  "exp_db": {"1": {"level": "1", "value0": 10}}
})";

// A view with an animator on its root, a shield sprite "hudun", a shot point and a circle body.
inline const char* kRoleView = R"({"name": "role", "components": [
    {"type": "SpriteRenderer"}, {"type": "SpriteSheetPlayer", "fps": 12},
    {"type": "CircleCollider2D", "radius": 0.4}],
  "children": [{"name": "hudun", "components": [{"type": "SpriteRenderer"}]},
               {"name": "shotPoint", "transform": {"position": [0, 0.5, 0]}}]})";

// Puts a prefab tree in the resource cache under `path`.
inline void cachePrefab(const std::string& path, const std::string& tree) {
  ResObject entry;
  entry.obj = std::make_shared<platform::PrefabAsset>("prefab", path, platform::codec::parseJson(tree));
  entry.referencedCount = 1;
  ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(path, "")] = entry;
}

// A bullet that records how it was aimed and started (directions its creator set, not those a
// target aims it at).
class RecordingBullet : public EntityBullet {
 public:
  std::vector<EntityRole*> targets;
  std::vector<platform::Vector2> directions;
  int started = 0;
  void setTarget(EntityRole* role) override {
    aiming = true;
    EntityBullet::setTarget(role);
    aiming = false;
    targets.push_back(role);
  }
  void resetDirection(platform::Vector2 dir) override {
    EntityBullet::resetDirection(dir);
    if (!aiming) directions.push_back(dir);
  }
  bool aiming = false;
  void start() override { ++started; }
};

// A role that records its shots.
class RecordingRole : public EntityRole {
 public:
  int shots = 0;
  EntityRole* lastCentre = nullptr;
  void onShot(EntityShooter*, EntityRole* centre) override {
    ++shots;
    lastCentre = centre;
  }
};

class StillMover : public MoveBase {
 public:
  void onUpdate(float) override {}
};

class EntityTest : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install(kCfg);
    cachePrefab("Assets/Test/role.prefab", kRoleView);
    GameManager::registerBulletCreator(0, [this](const std::string& id) {
      auto b = PoolManager::Inst().get<RecordingBullet>(PoolId::Bullet, id);
      made.push_back(b);
      return b;
    });
    GameManager::initBulletCreater();
    GameManager::setMapId("1");
    GameManager::create();
    gm = GameManager::Inst;
  }
  template <class T = EntityRole>
  std::shared_ptr<T> role(const std::string& id, platform::Vector2 at = {}) {
    auto r = PoolManager::Inst().get<T>("test", id);
    r->setBornPosition(at);
    return r;
  }
  std::shared_ptr<Monster> monster(platform::Vector2 at, const std::string& id = "m1") {
    auto m = PoolManager::Inst().get<Monster>(PoolId::Monster, id);
    m->setBornPosition(at);
    gm->monsterList->Add(m);
    return m;
  }
  GameManager* gm = nullptr;
  std::vector<std::shared_ptr<RecordingBullet>> made;
};

}  // namespace entity_test
