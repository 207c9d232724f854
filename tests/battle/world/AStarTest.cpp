// The developer tools' grid search: the octile estimate, the exchange sort that keeps the first of
// equal values, bounds, enclosed starts and costly cells.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/world/AStar.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Turns the node pointers into plain coordinates, so a whole path compares with a literal list and
// a failure prints the cells. The order is kept from start to end, and both ends are part of the
// path.
Cells cellsOf(const AStar& search) {
  Cells out;
  for (const AStarNode* n : search.path()) out.emplace_back(n->x, n->y);
  return out;
}

TEST(DevGridSearch, AnEmptyGridGivesTheFirstFoundOfEqualPathsWithAndWithoutDiagonals) {
  struct Case {
    bool diagonals;
    Cells path;
    float g;
  };
  // With diagonals one unit step and one diagonal cost 1 + 1.4142 = 2.4142. Going by (2, 2)
  // instead costs the same, so the expected cells also fix which of the equal paths wins. Without
  // diagonals three unit steps cost 3.
  for (const Case& c : {Case{true, {{1, 1}, {2, 1}, {3, 2}}, 2.4142135f},
                        Case{false, {{1, 1}, {2, 1}, {3, 1}, {3, 2}}, 3.0f}}) {
    SCOPED_TRACE(c.diagonals ? "diagonals" : "straight");
    auto grid = std::make_shared<AStarGrid>(10, 11);
    ASSERT_TRUE(grid->setStartNode(1, 1));
    ASSERT_TRUE(grid->setEndNode(3, 2));
    AStar search(grid, c.diagonals);
    ASSERT_TRUE(search.search());
    EXPECT_EQ(cellsOf(search), c.path);
    EXPECT_FLOAT_EQ(grid->endNode()->g, c.g);
  }
}

TEST(DevGridSearch, AStartOutsideTheGridIsRefusedAndThePreviousStartKept) {
  AStarGrid grid(10, 11);
  ASSERT_TRUE(grid.setStartNode(2, 3));
  // On a 10 by 11 grid x runs from 0 to 9 and y from 0 to 10, so 10 and 11 are the first values
  // past each edge.
  EXPECT_FALSE(grid.setStartNode(10, 0));
  EXPECT_FALSE(grid.setStartNode(-1, 0));
  EXPECT_FALSE(grid.setEndNode(0, 11));
  EXPECT_EQ(grid.startNode(), grid.getNode(2, 3));
  // No end was ever accepted, so the refused call leaves it null.
  EXPECT_EQ(grid.endNode(), nullptr);
}

TEST(DevGridSearch, AnEnclosedStartFailsAfterOneExpansion) {
  auto grid = std::make_shared<AStarGrid>(10, 11);
  // Blocks the whole ring of eight cells around (5, 5). The corners matter because diagonals are
  // on: one open corner would let the search out.
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x)
      if (x != 5 || y != 5) grid->setWalkable(x, y, false);
  grid->setStartNode(5, 5);
  grid->setEndNode(0, 0);
  AStar search(grid, true);
  EXPECT_FALSE(search.search());
  EXPECT_TRUE(search.path().empty());
}

TEST(DevGridSearch, ACellWithCostMultiplierTenIsWalkedAround) {
  auto grid = std::make_shared<AStarGrid>(10, 11);
  grid->setStartNode(1, 5);
  grid->setEndNode(3, 5);
  // The detour through a neighbouring row takes four unit steps, which is the cost of 4 expected
  // below, and is cheaper than entering this cell.
  grid->getNode(2, 5)->costMultiplier = 10;
  AStar search(grid, false);
  ASSERT_TRUE(search.search());
  for (const AStarNode* n : search.path()) EXPECT_FALSE(n->x == 2 && n->y == 5);
  EXPECT_FLOAT_EQ(grid->endNode()->g, 4);
}

TEST(DevGridSearch, WithoutDiagonalsNoStepChangesBothCoordinates) {
  auto grid = std::make_shared<AStarGrid>(10, 11);
  // The wall leaves only rows 9 and 10 open, so the path has to turn on its way to the gap and
  // back.
  for (int y = 0; y < 9; ++y) grid->setWalkable(5, y, false);
  grid->setStartNode(0, 0);
  grid->setEndNode(9, 0);
  AStar search(grid, false);
  ASSERT_TRUE(search.search());
  const auto& p = search.path();
  for (size_t i = 1; i < p.size(); ++i) EXPECT_FALSE(p[i]->x != p[i - 1]->x && p[i]->y != p[i - 1]->y) << i;
}

TEST(DevGridSearch, ADiagonalMayPassBetweenTwoBlockedCells) {
  auto grid = std::make_shared<AStarGrid>(3, 3);
  // These two cells are the only straight links between (0, 0) and (1, 1), so a search that
  // refused to cut corners would find nothing.
  grid->setWalkable(1, 0, false);
  grid->setWalkable(0, 1, false);
  grid->setStartNode(0, 0);
  grid->setEndNode(1, 1);
  AStar search(grid, true);
  ASSERT_TRUE(search.search());
  EXPECT_EQ(cellsOf(search), (Cells{{0, 0}, {1, 1}}));
}

TEST(DevGridSearch, StartEqualToEndGivesThatOneNode) {
  auto grid = std::make_shared<AStarGrid>(4, 4);
  grid->setStartNode(2, 2);
  grid->setEndNode(2, 2);
  AStar search(grid, true);
  ASSERT_TRUE(search.search());
  // The node appears once, not once as start and again as end.
  EXPECT_EQ(cellsOf(search), (Cells{{2, 2}}));
}

}  // namespace
