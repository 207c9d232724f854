// The dead-mode sample map view: its grid graph leads monsters from both entry points to the core
// building's place, around the obstacle.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/world/GameMap.h"
#include "platform/assets/Asset.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "tests/support/BattleFixture.h"

namespace {

constexpr const char* kDeadMap = "Assets/Game/map/map_dead.prefab";

class DeadMapView : public testing_support::BattleTest {};

TEST_F(DeadMapView, BothEntryPointsHaveAPathAroundTheObstacleToTheCore) {
  install();
  GameManager::setMapId("1");
  // Cached before the map is made, because no frame runs between the view change and the question
  // for its graph.
  cache<platform::PrefabAsset>({GameMap::kTilePrefab, "Assets/Game/map/map_1.prefab", kDeadMap});
  cache<platform::Sprite>({"Assets/Game/map/bg_1.png"});
  GameMap map(makeCamera(), "1");
  // The first argument is the background picture, the second the view's prefab. An empty picture
  // leaves the tiles bare, which does not matter for the graph.
  map.changeMap("", kDeadMap);
  auto world = platform::pathfinding::PathfindingWorld::current();
  ASSERT_NE(world->graph(), nullptr) << "the view carries the grid graph";
  for (const char* name : {"point_1", "point_2"}) {
    SCOPED_TRACE(name);
    platform::Vector2 from = map.findGroupPoint(name);
    auto path = world->findPath(from, {0, 0, 0});
    ASSERT_FALSE(path.error) << path.errorLog;
    // The obstacle is one wide and six high around (-5, 0). The comparisons are strict, so a node
    // exactly on its edge passes.
    for (const auto& p : path.nodePositions) EXPECT_FALSE(p.x > -5.5f && p.x < -4.5f && p.y > -3 && p.y < 3);
  }
  auto around = world->findPath(map.findGroupPoint("point_1"), {0, 0, 0});
  EXPECT_GT(around.length(), 9 + 1) << "point_1 walks around the obstacle";
  // This view brings no graph, so a search afterwards has to report an error instead of returning
  // a path through the old one.
  map.changeMap("", "Assets/Game/map/map_1.prefab");
  EXPECT_EQ(world->graph(), nullptr) << "the graph leaves with its view";
  EXPECT_TRUE(world->findPath({0, 0, 0}, {1, 1, 0}).error);
}

}  // namespace
