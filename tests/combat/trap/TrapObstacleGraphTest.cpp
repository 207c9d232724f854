// The obstacle's penalty on the path-finding grid: its arrival after the view loads, the paths
// redone after it, overlapping obstacles, removal during the battle and at its end.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "tests/combat/trap/TrapFixture.h"

namespace {

using trap_test::TrapTest;

class TrapObstacleGraph : public TrapTest {};

TEST_F(TrapObstacleGraph, ThePenaltyArrivesAfterATenthAndPathsAreRedoneLater) {
  startTraps();
  auto m = walker({6, 0}, {{6, 0, 0}, {3, 0, 0}});
  AiPathForMon& agent = agentOf(*m);
  agent.bShouldRecalculatePath = false;
  auto obs = build<TrapObs>("obs", {0, 0});
  runSeconds(0.05f);
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 0u);
  runSeconds(0.1f);
  for (platform::Vector2 p : {platform::Vector2{-0.25f, -0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {0.25f, 0.25f}}) {
    EXPECT_EQ(penaltyAt(p), 5000u) << p.x << "," << p.y;
    int x = 0, y = 0;
    grid->cellOf(p, x, y);
    EXPECT_TRUE(grid->node(x, y)->walkable) << "the obstacle is costly, not closed";
  }
  EXPECT_EQ(penaltyAt({0.75f, 0.25f}), 0u) << "only the cells under it";
  EXPECT_FALSE(agent.bShouldRecalculatePath);
  runSeconds(0.2f);  // 0.35 s after loading
  EXPECT_FALSE(agent.bShouldRecalculatePath);
  runSeconds(0.1f);
  EXPECT_TRUE(agent.bShouldRecalculatePath) << "0.3 s after the scan every path mover searches again";

  // Removed during the battle: the penalty goes at once, the paths again 0.3 s later.
  agent.bShouldRecalculatePath = false;
  gm->removeTower(*obs);
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 0u);
  runSeconds(0.25f);
  EXPECT_FALSE(agent.bShouldRecalculatePath);
  runSeconds(0.1f);
  EXPECT_TRUE(agent.bShouldRecalculatePath);
}

TEST_F(TrapObstacleGraph, OverlappingObstaclesAddUpAndRemovingOneTakesItsShare) {
  startTraps();
  auto a = build<TrapObs>("obs", {0, 0});
  auto b = build<TrapObs>("obs", {0.5f, 0});
  runSeconds(0.2f);
  EXPECT_EQ(penaltyAt({-0.25f, 0.25f}), 5000u);
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 10000u) << "under both";
  EXPECT_EQ(penaltyAt({0.75f, 0.25f}), 5000u);
  gm->removeTower(*b);
  EXPECT_EQ(penaltyAt({-0.25f, 0.25f}), 5000u);
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 5000u);
  EXPECT_EQ(penaltyAt({0.75f, 0.25f}), 0u);
}

TEST_F(TrapObstacleGraph, AnObstacleRemovedBeforeItsScanTakesNothingBack) {
  startTraps();
  auto a = build<TrapObs>("obs", {0, 0});
  runSeconds(0.2f);
  auto early = build<TrapObs>("obs", {0.5f, 0});
  runSeconds(0.05f);
  gm->removeTower(*early);
  runSeconds(0.5f);
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 5000u) << "the other obstacle's share stays";
  EXPECT_EQ(penaltyAt({0.75f, 0.25f}), 0u);
  // Nothing of it scans later either.
  runSeconds(0.5f);
  EXPECT_EQ(penaltyAt({0.75f, 0.25f}), 0u);
}

TEST_F(TrapObstacleGraph, TheBattlesEndDisposesObstaclesWithoutTouchingTheGrid) {
  startTraps();
  auto a = build<TrapObs>("obs", {0, 0});
  runSeconds(0.2f);
  ASSERT_EQ(penaltyAt({0.25f, 0.25f}), 5000u);
  // The teardown's first step marks the battle as going; its entities are then disposed.
  gm->isDisposed = true;
  gm->removeTower(*a);
  gm->isDisposed = false;
  EXPECT_EQ(penaltyAt({0.25f, 0.25f}), 5000u);
}

}  // namespace
