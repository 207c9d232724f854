// The scene's path finding: the grid graphs enabled in the scene and point-to-point requests
// answered at once (A* over the first graph, binary heap). A path runs from the walkable cell
// nearest the start to the walkable cell nearest the goal; its `vectorPath` is the exact start,
// the centres of the cells between, and the exact goal. Start and goal in one cell answer
// [start, goal] without a search; a goal that cannot be reached answers an error and no points.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Scene.h"

namespace platform::pathfinding {

class GridGraph;
struct GraphUpdate;

struct Path {
  bool error = true;
  std::string errorLog;
  // Centres of the cells walked, first (start) to last (goal).
  std::vector<Vector3> nodePositions;
  std::vector<Vector3> vectorPath;
  // Sum of the segment lengths of vectorPath.
  float length() const;
};

class PathfindingWorld : public SceneWorld {
 public:
  static std::shared_ptr<PathfindingWorld> current();

  // The graph requests go to: the first enabled one, or null.
  GridGraph* graph() const;
  Path findPath(Vector3 start, Vector3 goal);
  // Applies the change to every enabled graph.
  void updateGraphs(const GraphUpdate& change);

  // Kept by GridGraph's enable and disable.
  void add(GridGraph* g);
  void remove(GridGraph* g);

  // Searches made (a one-cell answer is not a search), for tests and the developer panel.
  int searchCount() const { return searches_; }

  void onSceneReplaced() override { graphs_.clear(); }

 private:
  std::vector<Ptr<GridGraph>> graphs_;
  // The walkable cell nearest a point, or -1 when the grid has none.
  int nearestWalkable(const GridGraph& g, Vector2 p) const;
  int searches_ = 0;
  // Search state, kept between requests so a warm search allocates nothing.
  std::vector<uint32_t> g_;
  std::vector<int32_t> parent_;
  std::vector<uint32_t> stamp_;
  std::vector<uint8_t> closed_;
  uint32_t stampNow_ = 0;
  struct HeapItem {
    uint32_t f, h;
    int32_t node;
  };
  std::vector<HeapItem> heap_;
};

}  // namespace platform::pathfinding
