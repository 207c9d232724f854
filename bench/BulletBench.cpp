// The battle's bullet pass over N flying bullets with their views, among monsters they pass
// through: one frame (physics with the sensor contacts, then every bullet's update: life time,
// steering, straight steps, the bullet square). Homing bullets turn towards their targets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/compose/Compose.h"
#include "battle/actors/Monster.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBullet.h"
#include "battle/entity/EntityRole.h"
#include "battle/world/GameMap.h"
#include "framework/core/PoolManager.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"

namespace {

// "p" passes through what it hits and lives long; "h" is the same, homing.
const char* kCfg = R"({
  "map_db": {"1": {"id": "1", "mode": 0, "maxMonsCount": 300}},
  "role_db": {"r1": {"id": "r1", "type": -1, "hp": 100},
              "m1": {"id": "m1", "type": 0, "hp": 1000000000, "prefab": "Assets/Game/role/mon_1001.prefab"}},
  "bullet_db": {
    "p": {"id": "p", "speed": 3, "lifeTime": 100000, "lifeCount": 1, "atk": 1, "bThrough": true, "bOutScreen": true,
          "prefab": "Assets/Game/bullet/bullet_1.prefab"},
    "h": {"id": "h", "speed": 3, "lifeTime": 100000, "lifeCount": 1, "atk": 1, "bThrough": true, "bOutScreen": true,
          "bTrack": true, "prefab": "Assets/Game/bullet/bullet_1.prefab"}
  }
})";

// Builds a fresh battle from kCfg and the real assets, starting from a full reset so that nothing
// carries over from the benchmark before. Returns false when the battle cannot be installed or no
// GameManager exists afterwards.
bool setUpBattle() {
  platform::resetAllForTests();
  compose::BattleSetup s;
  s.dataDir = std::filesystem::temp_directory_path() / "game_bench_bullets";
  s.assetsRoot = std::filesystem::path(GAME_SOURCE_DIR) / "assets";
  s.cfgText = kCfg;
  if (!compose::installBattle(s)) return false;
  int left = 2;
  for (const char* p : {"Assets/Game/bullet/bullet_1.prefab", "Assets/Game/role/mon_1001.prefab"})
    ResLoader::loadRes<platform::PrefabAsset>(p, [&left](std::shared_ptr<platform::PrefabAsset>) { --left; });
  // Loads report back through callbacks, so frames are run until both prefabs have arrived; the
  // measured loop then does not pay for loading them.
  platform::Frame::runUntil([&] { return left == 0; }, 600);
  GameManager::setMapId("1");
  GameManager::create();
  GameMap::screenBulletOutSide = {-1000, -1000, 2000, 2000};
  return GameManager::Inst != nullptr;
}

// Sets up, times and tears down one run. Only the state loop is measured; creating monsters and
// bullets happens before it.
void bulletFrames(benchmark::State& state, const char* bulletId) {
  if (!setUpBattle()) {
    state.SkipWithError("the battle did not install");
    return;
  }
  GameManager* gm = GameManager::Inst;
  // A fixed seed, set after the setup, gives each run the same positions and directions, so
  // timings can be compared.
  platform::Random::seed(5);
  auto hero = PoolManager::Inst().get<EntityRole>("bench", "r1");
  std::vector<std::shared_ptr<Monster>> monsters;
  for (int i = 0; i < 100; ++i) {
    auto m = PoolManager::Inst().get<Monster>(PoolId::Monster, "m1");
    m->setBornPosition({platform::Random::range(-8.0f, 8.0f), platform::Random::range(-5.0f, 5.0f)});
    gm->monsterList->Add(m);
    // The bullets get raw pointers to their targets, so this list also keeps the monsters alive
    // through the loop. With 1000000000 hp against an attack of 1 they outlast the hits.
    monsters.push_back(m);
  }
  DataBullet data;
  data.resetFromDb(bulletId);
  for (int i = 0; i < state.range(0); ++i) {
    auto b = gm->createBullet(bulletId, *hero, data, hero.get(), static_cast<int>(BulletDataResetMode::FromDb));
    b->setBornPosition({platform::Random::range(-8.0f, 8.0f), platform::Random::range(-5.0f, 5.0f)});
    if (b->bulletData.bTrack)
      b->setTarget(monsters[static_cast<size_t>(i) % monsters.size()].get());
    else
      b->resetDirection(platform::Vector2{platform::Random::range(-1.0f, 1.0f), 1}.normalized());
  }
  // A fixed step makes each frame simulate the same time, however long it took to compute.
  GameManager::deltaTime = 1.0f / 60;
  for (auto _ : state) {
    platform::Frame::runFrames(1);
    gm->bulletList->DoForeach();
  }
  // Counts the bullets left after the loop; a value below the argument means some ended early and
  // the timing covers fewer bullets.
  state.counters["bullets"] = static_cast<double>(gm->bulletList->getList().size());
  GameManager::destroy();
  platform::resetAllForTests();
}

}  // namespace

static void BM_BulletFrame(benchmark::State& state) { bulletFrames(state, "p"); }
static void BM_HomingBulletFrame(benchmark::State& state) { bulletFrames(state, "h"); }
// Two loads, 100 and 500 bullets over the same 100 monsters, show how the frame cost grows with
// the bullet count.
BENCHMARK(BM_BulletFrame)->Arg(100)->Arg(500);
BENCHMARK(BM_HomingBulletFrame)->Arg(100)->Arg(500);
