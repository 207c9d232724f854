// battle_bench: the whole headless battle at N monsters and N/2 live hero bullets, against a bare
// Box2D world of the same bodies stepped once a frame, and the battle's heap allocations per frame
// once its pools are warm.
//
// One battle frame is the whole platform frame on the fixed clock (input, physics with event
// delivery, the battle loop, late updates, map and camera, deferred destruction) plus the bullets
// made to replace those that ended (and, in the churn case, the monsters removed). The battle runs
// on a survival map of this file's own whose cap is N: endless rows of a follower monster that
// never dies, a hero that stands and cannot be hurt, and bullets that pass through, live long and
// end when they leave the screen.
//
// Counters (milliseconds per frame over the measured frames):
//   battle_med, battle_p99   the battle frame (wall time)
//   battle_cpu_p99           the battle frame's thread CPU time: the frame without the machine's
//                            preemption of the thread
//   phys_med, phys_p99       the bare world's step of the same bodies, taken right after each
//                            battle frame (its caches as cold as the battle leaves them)
//   phys_hot_med             the bare step in a loop of its own, after the battle frames
//   ratio                    battle_med / phys_med (the bare world keeps the hero bullets as
//                            teleported Box2D sensors: plain Box2D doing the same hits)
//   contacts, events         the battle world's touching contacts and delivered contact events per frame
//   phys_contacts, phys_events  the same in the bare world
//   allocs/frame             heap allocations per battle frame after warm-up
//   mon_min, mon_max         monsters alive during measurement (the cap: N)
//   blt_min                  live bullets before the frame's replacements (target N/2)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "AllocCounter.h"
#include "BareWorld.h"
#include "app/BattleSim.h"
#include "app/compose/Compose.h"
#include "battle/actors/Hero.h"
#include "battle/actors/Monster.h"
#include "battle/actors/MoveRbFollow.h"
#include "battle/controller/GameManager.h"
#include "battle/entity/DataBullet.h"
#include "battle/entity/EntityBullet.h"
#include "battle/world/GameMap.h"
#include "framework/app/Main.h"
#include "framework/data/CfgLoader.h"
#include "framework/res/ResLoader.h"
#include "platform/assets/Asset.h"
#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/files/Files.h"
#include "platform/physics/Box2DWorld.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int kWarmFrames = 300;
constexpr int kMeasuredFrames = 600;
constexpr uint64_t kSeed = 7;
constexpr int kFps = 60;
constexpr const char* kMapId = "bench";
constexpr const char* kHeroId = "bench_hero";
constexpr const char* kMonsterId = "bench_mon";
constexpr const char* kBulletId = "bench_blt";
constexpr float kBulletSpeed = 8;
constexpr int kBulletAtk = 1;
// A spawn order makes at most one monster a frame: enough orders to fill the cap in the warm-up
// and to refill the churn's removals every frame.
constexpr int kSpawnOrders = 40;
constexpr double kChurnPerSecond = 1000;

// The shipped configuration with the benchmark's map, level, wave, hero, monster and bullet rows.
std::string benchConfig(int monsters) {
  std::string_view cfgPath = CfgLoader::kCfgPath;
  cfgPath.remove_prefix(std::string_view("Assets/").size());
  Json doc = codec::parseJson(files::readFile(compose::sourceAssetsRoot() / std::string(cfgPath)));

  Json map = doc["map_db"]["1"];
  map["id"] = kMapId;
  map["mode"] = 0;
  map["maxMonsCount"] = monsters;
  map["fireRate"] = 0;
  map["clearMonMin"] = 0;
  doc["map_db"][kMapId] = map;
  doc["level_db"][kMapId] = Json::array(
      {{{"id", kMapId}, {"idx", 0}, {"finishCount", 1 << 30}, {"waveId", kMapId}, {"deltaTime", 5}, {"exp", 0}}});
  Json rows = Json::array();
  for (int i = 0; i < kSpawnOrders; ++i)
    rows.push_back({{"id", kMapId}, {"idx", i}, {"startTime", 0.0}, {"monsterIdList", {kMonsterId}}, {"count", 1 << 30},
                    {"deltaTime", 0.001}, {"groupIdList", Json::array()}, {"type", 0}, {"pointName", ""}});
  doc["monster_wave_db"][kMapId] = rows;

  Json hero = doc["role_db"]["1"];
  hero["id"] = kHeroId;
  hero["skillId"] = "";  // no weapon: the benchmark makes the bullets
  hero["hp"] = 1000000000;
  doc["role_db"][kHeroId] = hero;
  Json mon = doc["role_db"]["1001"];
  mon["id"] = kMonsterId;
  mon["hp"] = 1000000000;
  mon["lifeTime"] = 0;
  mon["atk"] = 0;
  mon["atkDelta"] = 0;
  doc["role_db"][kMonsterId] = mon;
  Json bullet = doc["bullet_db"]["1"];
  bullet["id"] = kBulletId;
  bullet["speed"] = kBulletSpeed;
  bullet["lifeTime"] = 1000;
  bullet["atk"] = kBulletAtk;
  bullet["bThrough"] = true;
  bullet["bOutScreen"] = false;
  bullet["startSound"] = "";
  doc["bullet_db"][kBulletId] = bullet;
  return codec::dumpJson(doc);
}

// The calling thread's CPU time in milliseconds.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
  return values[i];
}

// One started battle of the benchmark, torn down with the object.
class BenchBattle {
 public:
  bool start(int monsters) {
    resetAllForTests();
    Time::useFixedStep();
    Random::seed(kSeed);
    dataDir_ = std::filesystem::temp_directory_path() / "battle_bench";
    compose::BattleSetup setup;
    setup.dataDir = dataDir_;
    setup.cfgText = benchConfig(monsters);
    if (!compose::installBattle(setup)) return false;
    app::setRunnerScreens([](bool) {});
    Main::fps = kFps;
    bool loaded = false;
    const std::string bulletPrefab = "Assets/Game/bullet/bullet_1.prefab";
    ResLoader::loadRes<PrefabAsset>(bulletPrefab, [&](std::shared_ptr<PrefabAsset>) { loaded = true; });
    Frame::runUntil([&] { return loaded; }, 600);
    compose::BattleStart s;
    s.mapId = kMapId;
    s.heroId = kHeroId;
    if (!compose::startBattle(s)) return false;
    gm_ = GameManager::Inst;
    gm_->hero->leftInvincibleTime = 1e9f;
    // What a weapon firing these bullets would have set on its shooter.
    gm_->hero->bulletBaseAtk[kBulletId] = static_cast<float>(kBulletAtk);
    bullets_ = monsters / 2;
    bulletData_.resetFromDb(kBulletId);
    topUpBullets();
    return true;
  }

  ~BenchBattle() {
    GameManager::destroy();
    resetAllForTests();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // One frame: the platform frame, then the churn's removals and the bullets that replace those
  // that ended. Returns the live bullets before the replacements.
  int frame(bool churn) {
    Main::fps = kFps;
    Frame::runFrame();
    if (churn) removeMonsters();
    return topUpBullets();
  }

  physics::WorldImpl& world() { return physics::PhysicsWorld::current()->impl(); }
  GameManager& gm() { return *gm_; }

  int touchingContacts() {
    int n = 0;
    for (const b2Contact* c = world().world.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
  }

  // The bare world: every body of the battle's world, filtered by its collider's layer as the
  // collision matrix says (Box2D's category and mask bits, one bit per layer in use).
  void copyInto(BareWorld& bare) {
    std::vector<int> layers;
    // The layer of the body's first collider (a query trigger has no fixture to read it from).
    auto layerOf = [](const b2Body& b) {
      const b2Fixture* f = b.GetFixtureList();
      const physics::Collider2D* c = f ? physics::colliderOf(f) : nullptr;
      if (!c)
        if (const auto* rb = reinterpret_cast<const physics::Rigidbody2D*>(const_cast<b2Body&>(b).GetUserData().pointer))
          c = rb->attachedColliders().empty() ? nullptr : rb->attachedColliders().front();
      return c ? c->gameObject()->layer() : 0;
    };
    // Query triggers' shapes, which become sensors in the bare world as the bullets were before.
    std::vector<const b2Shape*> sensors;
    auto sensorsOf = [&](const b2Body& b) {
      sensors.clear();
      if (const auto* rb = reinterpret_cast<const physics::Rigidbody2D*>(const_cast<b2Body&>(b).GetUserData().pointer))
        for (const physics::Collider2D* c : rb->attachedColliders())
          if (const auto* shapes = physics::WorldImpl::queryShapesOf(c))
            for (const physics::BuiltShape& s : *shapes) sensors.push_back(&s.shape());
      return !sensors.empty();
    };
    for (const b2Body* b = world().world.GetBodyList(); b; b = b->GetNext())
      if (std::find(layers.begin(), layers.end(), layerOf(*b)) == layers.end()) layers.push_back(layerOf(*b));
    bare.seed = kSeed;
    bare.copySettings(world().world);
    const auto& matrix = physics::Physics2D::collisionMatrix();
    const int monsterLayer = Layers::nameToLayer("Monster");
    const int bulletLayer = Layers::nameToLayer("HeroBullet");
    for (const b2Body* b = world().world.GetBodyList(); b; b = b->GetNext()) {
      const int layer = layerOf(*b);
      b2Filter filter;
      filter.categoryBits = static_cast<uint16_t>(1u << (std::find(layers.begin(), layers.end(), layer) - layers.begin()));
      filter.maskBits = 0;
      for (size_t i = 0; i < layers.size() && i < 16; ++i)
        if ((matrix[layer] >> layers[i]) & 1u) filter.maskBits |= static_cast<uint16_t>(1u << i);
      const bool queried = sensorsOf(*b);
      const bool sensor = queried || (b->GetFixtureList() && b->GetFixtureList()->IsSensor());
      BareWorld::Kind kind = BareWorld::Kind::Still;
      if (b->GetType() == b2_dynamicBody && layer == monsterLayer && !sensor) kind = BareWorld::Kind::Monster;
      if (layer == bulletLayer && sensor) kind = BareWorld::Kind::Bullet;
      bare.copyBody(*b, kind, filter, sensors);
    }
    const Vector2 hero = gm_->hero->position();
    bare.hero = {hero.x, hero.y};
    for (auto& m : gm_->monsterList->getList())
      if (!m->isDead) {
        bare.monsterSpeed = m->moveSpeed.value();
        break;
      }
    bare.maxTurn = MoveRbFollow::kRotSpeed;
    bare.bulletSpeed = kBulletSpeed;
    const Rect r = GameMap::screenBulletOutSide;
    bare.screen.lowerBound = {r.xMin(), r.yMin()};
    bare.screen.upperBound = {r.xMax(), r.yMax()};
  }

 private:
  int topUpBullets() {
    int live = 0;
    for (auto& b : gm_->bulletList->getList()) live += b->isDead ? 0 : 1;
    const Vector2 at = gm_->hero->position();
    for (int i = live; i < bullets_; ++i) {
      auto b = gm_->createBullet(kBulletId, *gm_->hero, bulletData_, gm_->hero.get(),
                                 static_cast<int>(BulletDataResetMode::FromDb));
      b->setBornPosition(at);
      b->resetDirection(Vector2{Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f)}.normalized());
    }
    return live;
  }

  // kChurnPerSecond monsters a second leave with remove(0); the wave rows spawn others in their place.
  void removeMonsters() {
    churnDue_ += kChurnPerSecond / kFps;
    auto& list = gm_->monsterList->getList();
    for (size_t tries = 0; churnDue_ >= 1 && tries < list.size(); ++tries) {
      cursor_ = (cursor_ + 1) % list.size();
      Monster& m = *list[cursor_];
      if (m.isDead) continue;
      m.remove(0);
      churnDue_ -= 1;
    }
  }

  std::filesystem::path dataDir_;
  GameManager* gm_ = nullptr;
  DataBullet bulletData_;
  int bullets_ = 0;
  double churnDue_ = 0;
  size_t cursor_ = 0;
};

void battleFrames(benchmark::State& state, bool churn) {
  const int monsters = static_cast<int>(state.range(0));
  auto battle = std::make_unique<BenchBattle>();
  if (!battle->start(monsters)) {
    state.SkipWithError("the battle did not start");
    return;
  }
  for (int i = 0; i < kWarmFrames; ++i) battle->frame(churn);

  // The bare world copies the warm battle's bodies, and warms up too.
  BareWorld bare;
  battle->copyInto(bare);
  for (int i = 0; i < kWarmFrames; ++i) bare.step();

  std::vector<double> battleMs, battleCpuMs, physMs, physHotMs;
  battleMs.reserve(kMeasuredFrames);
  battleCpuMs.reserve(kMeasuredFrames);
  physMs.reserve(kMeasuredFrames);
  physHotMs.reserve(kMeasuredFrames);
  double physContacts = 0, physEvents = 0;
  long allocs = 0;
  double contacts = 0, events = 0;
  int monMin = 1 << 30, monMax = 0, bltMin = 1 << 30;
  int64_t delivered = battle->world().deliveredEvents;
  // BATTLE_BENCH_ALLOC_SITES=N lists the N most frequent call stacks of the measured frames'
  // allocations on stderr.
  const char* sites = std::getenv("BATTLE_BENCH_ALLOC_SITES");
  traceAllocationSites(sites != nullptr);
  for (auto _ : state) {
    const long a0 = heapAllocations();
    const double c0 = threadCpuMs();
    const auto t0 = Clock::now();
    const int live = battle->frame(churn);
    const auto t1 = Clock::now();
    const double c1 = threadCpuMs();
    allocs += heapAllocations() - a0;
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    battleMs.push_back(seconds * 1000);
    battleCpuMs.push_back(c1 - c0);
    // The bare step right after the frame, as the battle leaves the caches.
    const auto p0 = Clock::now();
    bare.step();
    physMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - p0).count());
    physContacts += bare.touchingContacts();
    physEvents += bare.lastStepEvents();
    contacts += battle->touchingContacts();
    events += static_cast<double>(battle->world().deliveredEvents - delivered);
    delivered = battle->world().deliveredEvents;
    monMin = std::min(monMin, GameManager::totalMonsterCount);
    monMax = std::max(monMax, GameManager::totalMonsterCount);
    bltMin = std::min(bltMin, live);
  }
  traceAllocationSites(false);
  if (sites) printAllocationSites(stderr, std::atoi(sites));
  const double frames = static_cast<double>(battleMs.size());

  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto t0 = Clock::now();
    bare.step();
    physHotMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }

  const double battleMed = percentile(battleMs, 0.5), physMed = percentile(physMs, 0.5);
  state.counters["battle_med"] = battleMed;
  state.counters["battle_p99"] = percentile(battleMs, 0.99);
  state.counters["battle_cpu_p99"] = percentile(battleCpuMs, 0.99);
  state.counters["phys_med"] = physMed;
  state.counters["phys_p99"] = percentile(physMs, 0.99);
  state.counters["phys_hot_med"] = percentile(physHotMs, 0.5);
  state.counters["ratio"] = physMed > 0 ? battleMed / physMed : 0;
  state.counters["contacts"] = contacts / frames;
  state.counters["events"] = events / frames;
  state.counters["phys_contacts"] = physContacts / frames;
  state.counters["phys_events"] = physEvents / frames;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / frames;
  state.counters["mon_min"] = monMin;
  state.counters["mon_max"] = monMax;
  state.counters["blt_min"] = bltMin;
}

void BM_Battle(benchmark::State& state) { battleFrames(state, false); }
void BM_Churn(benchmark::State& state) { battleFrames(state, true); }

}  // namespace

BENCHMARK(BM_Battle)->Name("Battle")->Arg(500)->Arg(1000)->Arg(2000)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Churn)->Name("Churn")->Arg(1000)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
