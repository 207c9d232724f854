// The grid graph and its requests: walls scanned from colliders of the given layers, rectangle
// updates of walkability and penalty, unreachable goals, one-cell answers, the agent walking a path.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/pathfinding/GridGraph.h"
#include "platform/pathfinding/PathAgent.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/pathfinding/Seeker.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"
#include "tests/support/GameTest.h"

namespace {

using namespace platform;
using namespace platform::pathfinding;

// Fixture for a world without gravity that uses the game's own layer file. Tests build a map with
// `wallGrid`, then ask the current PathfindingWorld for paths; the grid is scanned by the first
// request, so colliders added before it count as walls without an update.
class GridPathfinding : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::ifstream in(testing_support::sourceDir() / "assets" / "Game" / "cfg" / "physics_layers.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(physics::PhysicsLayers::load(text.str()));
    physics::Physics2D::setGravity({0, 0});
  }

  // Makes a box collider without a rigidbody, centred on `center`: {10.5, 1.5} with size {1, 3}
  // covers x 10..11 and y 0..3.
  GameObject* blocker(const char* layer, Vector2 center, Vector2 size) {
    GameObject* go = GameObject::create("wall").get();
    go->setLayer(Layers::nameToLayer(layer));
    go->transform()->setPosition({center.x, center.y, 0});
    go->addComponent<physics::BoxCollider2D>()->setSize(size);
    return go;
  }

  // A 20 x 20 grid of unit cells from (0, 0), scanning the "Wall" layer, with a wall at x 10..11
  // from y 3 to 17: a gap below and a gap above.
  GridGraph* wallGrid() {
    blocker("Wall", {10.5f, 10}, {1, 14});
    blocker("TrapObs", {5, 10}, {1, 20});  // not a scanned layer: no obstacle
    GameObject* map = GameObject::create("map").get();
    auto g = map->addComponent<GridGraph>();
    g->setShape(20, 20, 1, {0, 0});
    g->setCollisionLayers({"Wall"});
    // Smaller than a cell, so the wall does not block its neighbours: around the centre at x 9.5
    // the probe reaches 9.9, short of the wall's edge at 10.
    g->setCollisionDiameter(0.8f);
    return g.get();
  }

  // Gives -1 for a path without nodes, which lies below the grid. A failed search therefore cannot
  // pass a check that the path went over the wall.
  static float highestY(const Path& p) {
    float y = -1;
    for (const auto& v : p.nodePositions) y = std::max(y, v.y);
    return y;
  }

  std::shared_ptr<PathfindingWorld> world() { return PathfindingWorld::current(); }
};

TEST_F(GridPathfinding, APathGoesAroundAWallScannedFromCollidersOfTheGivenLayer) {
  GridGraph* g = wallGrid();
  Path p = world()->findPath({8, 5, 0}, {13, 5, 0});
  ASSERT_FALSE(p.error) << p.errorLog;
  EXPECT_TRUE(g->scanned()) << "the first request scans";
  EXPECT_FALSE(g->node(10, 10)->walkable);
  EXPECT_TRUE(g->node(5, 10)->walkable) << "a collider on another layer blocks nothing";
  EXPECT_TRUE(g->node(10, 2)->walkable);
  // Through the lower gap: every cell crossing column 10 lies below the wall.
  for (const auto& v : p.nodePositions) {
    if (v.x > 10 && v.x < 11) {
      EXPECT_LT(v.y, 3);
    }
  }
  // Node positions are cell centres, so cutting off the fraction gives the cell index: 10.5
  // becomes 10. This holds because cells are 1 wide and the grid starts at (0, 0).
  for (const auto& v : p.nodePositions) EXPECT_TRUE(g->node(int(v.x), int(v.y))->walkable);
  // The ends are the exact points asked for, not the centres of their cells.
  EXPECT_EQ(p.vectorPath.front(), Vector3(8, 5, 0));
  EXPECT_EQ(p.vectorPath.back(), Vector3(13, 5, 0));
  // The straight line is 5 long; the wall's lower end at y 3 lies 2 below both ends, which adds 2
  // down and 2 up for a bound of 9.
  EXPECT_GT(p.length(), 5 + 2 * 2.0f) << "a detour, not a straight line";
}

TEST_F(GridPathfinding, ARectangleUpdateClosingTheGapOrAddingAPenaltyMakesTheNextRequestDetour) {
  struct Case {
    const char* what;
    GraphUpdate change;
  };
  GraphUpdate close;
  // x, y, width, height: the three cells of column 10 under the wall, which are the whole lower
  // gap.
  close.bounds = {10, 0, 1, 3};
  close.modifyWalkability = true;
  close.setWalkability = false;
  GraphUpdate penalty;
  penalty.bounds = {10, 0, 1, 3};
  // The cells stay walkable here. Going over the top costs roughly 12 up, 12 down and 5 across,
  // about 30 units, so a penalty of 50 makes the longer way cheaper.
  penalty.addPenalty = 50000;  // 50 units of length
  for (const Case& c : {Case{"closed", close}, Case{"penalty", penalty}}) {
    SCOPED_TRACE(c.what);
    // Both cases share one test body, so the world is cleared and set up again for each. Otherwise
    // the second case would start on a map whose gap the first had already closed.
    platform::resetAllForTests();
    platform::Time::useFixedStep();
    SetUp();
    wallGrid();
    Path before = world()->findPath({8, 5, 0}, {13, 5, 0});
    ASSERT_FALSE(before.error);
    // Confirms that the lower gap is the normal choice; the start cell's centre at y 5.5 is the
    // highest point expected.
    EXPECT_LT(highestY(before), 6);
    world()->updateGraphs(c.change);
    Path after = world()->findPath({8, 5, 0}, {13, 5, 0});
    ASSERT_FALSE(after.error) << after.errorLog;
    EXPECT_GT(highestY(after), 17) << "over the top of the wall";
  }
}

TEST_F(GridPathfinding, AnUpdateRescanningFromCollidersSeesAWallAddedLater) {
  GridGraph* g = wallGrid();
  // This request makes the first scan happen before the new wall exists. Without it, the wall
  // would be part of that scan and the update would prove nothing.
  ASSERT_FALSE(world()->findPath({8, 5, 0}, {13, 5, 0}).error);
  blocker("Wall", {10.5f, 1.5f}, {1, 3});
  EXPECT_TRUE(g->node(10, 1)->walkable) << "not before the update";
  GraphUpdate rescan;
  // Covers x 9..12 and y 0..4, the filled gap with a margin of cells around it.
  rescan.bounds = {9, 0, 3, 4};
  rescan.updatePhysics = true;
  world()->updateGraphs(rescan);
  EXPECT_FALSE(g->node(10, 1)->walkable);
  EXPECT_GT(highestY(world()->findPath({8, 5, 0}, {13, 5, 0})), 17);
}

TEST_F(GridPathfinding, AnUnreachableGoalAnswersNoPath) {
  wallGrid();
  GraphUpdate close;
  // The full height of column 10, both gaps included, so the grid falls into two separate halves.
  close.bounds = {10, 0, 1, 20};
  close.modifyWalkability = true;
  close.setWalkability = false;
  world()->updateGraphs(close);
  Path p = world()->findPath({8, 5, 0}, {13, 5, 0});
  EXPECT_TRUE(p.error);
  EXPECT_FALSE(p.errorLog.empty());
  EXPECT_TRUE(p.vectorPath.empty());
}

TEST_F(GridPathfinding, StartAndGoalInOneCellAnswerAtOnceWithoutASearch) {
  wallGrid();
  Path p = world()->findPath({5.2f, 5.2f, 0}, {5.7f, 5.4f, 0});
  ASSERT_FALSE(p.error);
  // Both points lie in cell (5, 5), so the search counter must not move.
  EXPECT_EQ(world()->searchCount(), 0);
  ASSERT_EQ(p.vectorPath.size(), 2u);
  EXPECT_EQ(p.vectorPath[0], Vector3(5.2f, 5.2f, 0));
  EXPECT_EQ(p.vectorPath[1], Vector3(5.7f, 5.4f, 0));
  ASSERT_EQ(p.nodePositions.size(), 1u);
  // The node list holds the centre of the shared cell, while the vector path above keeps the two
  // exact points.
  EXPECT_EQ(p.nodePositions[0], Vector3(5.5f, 5.5f, 0));
}

TEST_F(GridPathfinding, AGoalInsideABlockedCellIsReachedThroughItsNearestWalkableCell) {
  // The core building stands on its own cells: paths end next to it.
  wallGrid();
  Path p = world()->findPath({2, 10, 0}, {10.5f, 10.2f, 0});
  ASSERT_FALSE(p.error) << p.errorLog;
  // The goal lies in blocked cell (10, 10). The centres at x 9.5 and x 11.5 are equally far from
  // it, and the one on the start's side is expected.
  EXPECT_EQ(p.nodePositions.back(), Vector3(9.5f, 10.5f, 0));
}

TEST_F(GridPathfinding, TheSeekerAnswersInsideTheCallAndKeepsTheAnswer) {
  wallGrid();
  GameObject* go = GameObject::create("walker").get();
  auto seeker = go->addComponent<Seeker>();
  int calls = 0;
  const Path& p = seeker->startPath({8, 5, 0}, {13, 5, 0}, [&](const Path& answer) {
    ++calls;
    EXPECT_FALSE(answer.error);
  });
  EXPECT_EQ(calls, 1);
  // The returned reference is the seeker's stored path itself, not a copy, so it must not outlive
  // the seeker.
  EXPECT_EQ(&p, &seeker->lastPath());
}

TEST_F(GridPathfinding, WithoutAGraphARequestAnswersAnError) {
  // No grid was created in this test; the request has to report that through its error flag.
  Path p = world()->findPath({0, 0, 0}, {1, 1, 0});
  EXPECT_TRUE(p.error);
}

TEST_F(GridPathfinding, AGraphOfAnImpossibleShapeIsRefusedWithOneErrorLine) {
  GameObject* map = GameObject::create("map").get();
  auto g = map->addComponent<GridGraph>();
  // 100000 x 100000 would be ten billion cells.
  g->setShape(100000, 100000, 1, {0, 0});
  EXPECT_TRUE(world()->findPath({0, 0, 0}, {3, 3, 0}).error);
  // The second request must fail as well but add no log line, so the refusal is not reported again
  // per request.
  EXPECT_TRUE(world()->findPath({0, 0, 0}, {3, 3, 0}).error);
  EXPECT_EQ(logs.count("cannot be built"), 1);
}

TEST_F(GridPathfinding, TheAgentWalksAroundTheWallToItsDestinationAtItsMaximumSpeed) {
  wallGrid();
  GameObject* go = GameObject::create("walker").get();
  go->transform()->setPosition({8, 5, 0});
  go->addComponent<Seeker>();
  auto agent = go->addComponent<PathAgent>();
  agent->maxSpeed = 3;
  agent->pickNextWaypointDist = 0.4f;
  agent->destination = {13, 5, 0};
  Vector3 last = go->transform()->position();
  float fastest = 0;
  // The frame limit keeps a stuck agent from looping forever. 600 frames are 10 s at 60 per
  // second, enough for 30 units at speed 3, far more than this detour needs.
  for (int i = 0; i < 600 && Vector3::distance(go->transform()->position(), agent->destination) > 0.01f; ++i) {
    runFrames(1);
    Vector3 now = go->transform()->position();
    // Distance covered in one frame times 60 gives units per second: 0.05 per frame is the allowed
    // speed of 3.
    fastest = std::max(fastest, Vector3::distance(now, last) * 60);
    last = now;
    ASSERT_FALSE(now.x > 10 && now.x < 11 && now.y > 3 && now.y < 17) << "inside the wall";
  }
  EXPECT_NEAR(go->transform()->position().x, 13, 0.01f);
  EXPECT_NEAR(go->transform()->position().y, 5, 0.01f);
  EXPECT_LE(fastest, 3.001f);
  // Arriving does not discard the path; it is still held and reported as finished.
  EXPECT_TRUE(agent->hasPath());
  EXPECT_TRUE(agent->reachedEndOfPath());
  EXPECT_NEAR(agent->remainingDistance(), 0, 0.01f);
}

TEST_F(GridPathfinding, RemainingDistanceFollowsTheSegmentsAhead) {
  GameObject* go = GameObject::create("walker").get();
  auto agent = go->addComponent<PathAgent>();
  // Two legs of 4 and 3, set by hand, so no grid or seeker is needed.
  agent->setPath({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
  EXPECT_FLOAT_EQ(agent->totalLength(), 7);
  agent->teleport({1, 0, 0});
  // 3 left on the first leg plus 3 on the second. The straight distance to the end would be about
  // 4.24, so the corner is being followed.
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 6);
  // One point has no segment to walk and counts as no path, replacing the earlier one.
  agent->setPath({{0, 0, 0}});
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace
