// Point-to-point path requests on a grid graph with walls scanned from colliders (a dead-mode map
// at several sizes), and the scan itself. Each request crosses the grid around two long walls.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/core/Frame.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace {

using namespace platform;
using namespace platform::pathfinding;

// A square grid of `cells` a side (unit cells from the origin) with two walls leaving gaps at
// opposite ends, so a path from the left edge to the right edge winds through both.
GridGraph* wallGrid(int cells) {
  platform::resetAllForTests();
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/assets/Game/cfg/physics_layers.json");
  std::stringstream text;
  text << in.rdbuf();
  physics::PhysicsLayers::load(text.str());
  physics::Physics2D::setGravity({0, 0});
  const float n = static_cast<float>(cells);
  for (float x : {n / 3, 2 * n / 3}) {
    auto wall = GameObject::create("wall");
    wall->setLayer(Layers::nameToLayer("Wall"));
    bool low = x < n / 2;
    wall->transform()->setPosition({x, low ? n * 0.45f : n * 0.55f, 0});
    wall->addComponent<physics::BoxCollider2D>()->setSize({1, n * 0.9f});
  }
  auto map = GameObject::create("map");
  auto g = map->addComponent<GridGraph>();
  g->setShape(cells, cells, 1, {0, 0});
  g->setCollisionLayers({"Wall"});
  g->setCollisionDiameter(0.8f);
  return g.get();
}

void BM_PathRequest(benchmark::State& state) {
  const int cells = static_cast<int>(state.range(0));
  wallGrid(cells);
  auto world = PathfindingWorld::current();
  const float n = static_cast<float>(cells);
  Vector3 from{1, n / 2, 0}, to{n - 1, n / 2, 0};
  size_t points = 0;
  for (auto _ : state) {
    Path p = world->findPath(from, to);
    points = p.nodePositions.size();
    benchmark::DoNotOptimize(p.vectorPath.data());
  }
  state.counters["path cells"] = static_cast<double>(points);
  platform::resetAllForTests();
}
BENCHMARK(BM_PathRequest)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_GridScan(benchmark::State& state) {
  GridGraph* g = wallGrid(static_cast<int>(state.range(0)));
  for (auto _ : state) g->scan();
  platform::resetAllForTests();
}
BENCHMARK(BM_GridScan)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
