// The physics world's step against a bare Box2D step of the same crowd: monsters pressing on one
// point (many touching pairs) and hero bullets flying through them (sensor enters and exits).
// "allocs/step" counts heap allocations per step once warm; it should stay 0.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "platform/core/Frame.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions (malloc and free pair correctly here;
// the compiler cannot see that the two replacements belong together).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;
using namespace platform::physics;

constexpr int kBulletEvery = 4;  // one hero bullet per four monsters

void loadLayers() {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/Game/cfg/physics_layers.json");
  std::stringstream text;
  text << in.rdbuf();
  PhysicsLayers::load(text.str());
  Physics2D::setGravity({0, 0});
}

struct Crowd {
  std::vector<Rigidbody2D*> monsters, bullets;
};

Crowd makeCrowd(int monsters) {
  Crowd c;
  Random::seed(3);
  int monsterLayer = Layers::nameToLayer("Monster"), bulletLayer = Layers::nameToLayer("HeroBullet");
  for (int i = 0; i < monsters; ++i) {
    GameObject* go = GameObject::create("m").get();
    go->setLayer(monsterLayer);
    go->transform()->setPosition({Random::range(-8.0f, 8.0f), Random::range(-5.0f, 5.0f), 0});
    auto rb = go->addComponent<Rigidbody2D>();
    rb->setFreezeRotation(true);
    go->addComponent<CircleCollider2D>()->setRadius(0.3f);
    c.monsters.push_back(rb.get());
    if (i % kBulletEvery) continue;
    GameObject* b = GameObject::create("b").get();
    b->setLayer(bulletLayer);
    b->transform()->setPosition({-9, Random::range(-5.0f, 5.0f), 0});
    auto brb = b->addComponent<Rigidbody2D>();
    auto s = b->addComponent<CircleCollider2D>();
    s->setRadius(0.1f);
    s->setIsTrigger(true);
    c.bullets.push_back(brb.get());
  }
  return c;
}

// The movers of a battle: monsters walk to the centre, bullets fly right and wrap round.
void steer(Crowd& c) {
  for (Rigidbody2D* m : c.monsters) {
    Vector2 p = m->position();
    m->setVelocity(Vector2{-p.x, -p.y}.normalized() * 2.0f);
  }
  for (Rigidbody2D* b : c.bullets) {
    if (b->position().x > 9) b->transform()->setPosition({-9, b->position().y, 0});
    b->setVelocity({12, 0});
  }
}

void BM_PhysicsWorldStep(benchmark::State& state) {
  resetAllForTests();
  loadLayers();
  Crowd crowd = makeCrowd(static_cast<int>(state.range(0)));
  auto world = PhysicsWorld::current();
  for (int i = 0; i < 120; ++i) {  // warm: contacts formed, buffers grown
    steer(crowd);
    world->simulate();
  }
  long before = gAllocations.load();
  for (auto _ : state) {
    steer(crowd);
    world->simulate();
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
  resetAllForTests();
}
BENCHMARK(BM_PhysicsWorldStep)->Arg(100)->Arg(400);

// The same crowd straight on Box2D: the floor the world's own work adds to.
void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, 0});
  world.SetAllowSleeping(false);
  Random::seed(3);
  std::vector<b2Body*> monsters, bullets;
  b2CircleShape circle;
  b2FixtureDef fd;
  fd.density = 1;
  fd.shape = &circle;
  for (int i = 0; i < state.range(0); ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.fixedRotation = true;
    bd.position = {Random::range(-8.0f, 8.0f), Random::range(-5.0f, 5.0f)};
    b2Body* m = world.CreateBody(&bd);
    circle.m_radius = 0.3f;
    fd.isSensor = false;
    m->CreateFixture(&fd);
    monsters.push_back(m);
    if (i % kBulletEvery) continue;
    bd.fixedRotation = false;
    bd.position = {-9, Random::range(-5.0f, 5.0f)};
    b2Body* b = world.CreateBody(&bd);
    circle.m_radius = 0.1f;
    fd.isSensor = true;
    b->CreateFixture(&fd);
    bullets.push_back(b);
  }
  auto stepOnce = [&] {
    for (b2Body* m : monsters) {
      b2Vec2 p = m->GetPosition();
      b2Vec2 d = -p;
      d.Normalize();
      m->SetLinearVelocity(2.0f * d);
    }
    for (b2Body* b : bullets) {
      if (b->GetPosition().x > 9) b->SetTransform({-9, b->GetPosition().y}, 0);
      b->SetLinearVelocity({12, 0});
    }
    world.Step(PhysicsWorld::kStep, 8, 3);
  };
  for (int i = 0; i < 120; ++i) stepOnce();
  for (auto _ : state) stepOnce();
}
BENCHMARK(BM_BareBox2DStep)->Arg(100)->Arg(400);

// N bodies with a collider each made in one frame, then the step that takes them in: the world
// lists each new body once, so the cost grows with N, not N squared.
void BM_MakeBodiesInOneFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    resetAllForTests();
    loadLayers();
    auto world = PhysicsWorld::current();
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      GameObject* go = GameObject::create("m").get();
      go->transform()->setPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
      go->addComponent<Rigidbody2D>();
      go->addComponent<CircleCollider2D>()->setRadius(0.3f);
    }
    world->simulate();
    state.PauseTiming();
    resetAllForTests();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MakeBodiesInOneFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
