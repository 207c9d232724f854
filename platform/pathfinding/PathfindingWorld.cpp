/*
 * Keeps the scene's list of grid graphs and answers path requests with A* over the first live one.
 * findPath snaps both ends to walkable cells through nearestWalkable, expands cells from a binary
 * heap until the goal's cell is popped, then follows the parent links back to build the points.
 * The per-cell arrays and the heap are members reused by the next request, so two searches must
 * not overlap. A stamp per cell tells this search's entries from older ones.
 */
#include "platform/pathfinding/PathfindingWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/pathfinding/GridGraph.h"

namespace platform::pathfinding {

namespace {
// Costs are whole numbers, so sums compare exactly: a node size of 1 gives 1000 for a straight
// step and 1414 for a diagonal one.
constexpr float kCostPerUnit = 1000.0f;

struct HeapLess {
  // A min-heap through std::push_heap's max-heap: "a after b".
  template <class T>
  bool operator()(const T& a, const T& b) const {
    // Lowest estimated total first; on a tie the cell nearer the goal, then the lower index, so
    // equal paths resolve the same way each time.
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.node > b.node;
  }
};
}  // namespace

float Path::length() const {
  float total = 0;
  for (size_t i = 1; i < vectorPath.size(); ++i) total += Vector3::distance(vectorPath[i - 1], vectorPath[i]);
  return total;
}

std::shared_ptr<PathfindingWorld> PathfindingWorld::current() { return SceneManager::world<PathfindingWorld>(); }

void PathfindingWorld::add(GridGraph* g) {
  // Removing first keeps a graph listed once; one added again moves to the end.
  remove(g);
  graphs_.push_back(Ptr<GridGraph>::from(g));
}

void PathfindingWorld::remove(GridGraph* g) {
  std::erase_if(graphs_, [g](const Ptr<GridGraph>& p) { return !p || p.get() == g; });
}

GridGraph* PathfindingWorld::graph() const {
  for (const auto& g : graphs_)
    if (g) return g.get();
  return nullptr;
}

void PathfindingWorld::updateGraphs(const GraphUpdate& change) {
  // Iterates over a copy, so an update that adds or removes a graph cannot invalidate the loop.
  auto list = graphs_;
  for (auto& g : list)
    if (g) g->update(change);
}

int PathfindingWorld::nearestWalkable(const GridGraph& g, Vector2 p) const {
  int cx, cy;
  // The node is dereferenced unchecked below, so cellOf must yield a cell inside the grid even for
  // a point outside it.
  g.cellOf(p, cx, cy);
  if (g.node(cx, cy)->walkable) return cy * g.width() + cx;
  // Rings of growing radius; the nearest centre wins, the lower index on a tie. A ring can hold
  // a nearer cell than the one before, so one more ring is looked at after the first find.
  int best = -1;
  float bestDist = std::numeric_limits<float>::infinity();
  int maxR = std::max(g.width(), g.depth());
  int lastRing = maxR;
  for (int r = 1; r <= std::min(maxR, lastRing); ++r) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x) {
        // Only the ring's border counts; the cells within it belong to smaller rings.
        if (std::abs(x - cx) != r && std::abs(y - cy) != r) continue;
        const GridNode* n = g.node(x, y);
        if (!n || !n->walkable) continue;
        float d = (g.cellCenter(x, y) - p).sqrMagnitude();
        int idx = y * g.width() + x;
        if (d < bestDist || (d == bestDist && idx < best)) {
          bestDist = d;
          best = idx;
        }
      }
    if (best >= 0 && lastRing == maxR) lastRing = r + 1;
  }
  return best;
}

Path PathfindingWorld::findPath(Vector3 start, Vector3 goal) {
  Path out;
  GridGraph* g = graph();
  if (!g) {
    out.errorLog = "no grid graph in the scene";
    return out;
  }
  if (!g->ensureScanned()) {
    out.errorLog = "the grid graph cannot be scanned";
    return out;
  }
  // An agent's unset destination is infinite and ends here as an error, before it is turned into a
  // cell.
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(goal.x) || !std::isfinite(goal.y)) {
    out.errorLog = "start or goal is not a finite point";
    return out;
  }
  const int w = g->width();
  int from = nearestWalkable(*g, start.xy());
  int to = nearestWalkable(*g, goal.xy());
  if (from < 0 || to < 0) {
    out.errorLog = "no walkable cell in the grid";
    return out;
  }
  auto centre = [&](int idx) { return Vector3(g->cellCenter(idx % w, idx / w)); };
  if (from == to) {
    out.error = false;
    out.nodePositions = {centre(from)};
    out.vectorPath = {start, goal};
    return out;
  }

  ++searches_;
  const size_t count = static_cast<size_t>(w) * g->depth();
  // Grids of 10 by 20 and 20 by 10 share the arrays, since the stamps void what the last search
  // left.
  if (g_.size() != count) {
    g_.assign(count, 0);
    parent_.assign(count, -1);
    stamp_.assign(count, 0);
    closed_.assign(count, 0);
    stampNow_ = 0;
  }
  if (++stampNow_ == 0) {  // wrapped: every stamp is stale
    std::fill(stamp_.begin(), stamp_.end(), 0);
    stampNow_ = 1;
  }
  const uint32_t straight = static_cast<uint32_t>(std::lround(g->nodeSize() * kCostPerUnit));
  const uint32_t diagonal = static_cast<uint32_t>(std::lround(g->nodeSize() * kCostPerUnit * 1.41421356f));
  const int tx = to % w, ty = to / w;
  // Diagonal steps first, then straight ones: dx 5, dy 2 at node size 1 gives 2 * 1414 + 3 * 1000
  // = 5828. With diagonals off this merely underestimates the real 7000.
  auto heuristic = [&](int x, int y) {
    uint32_t dx = static_cast<uint32_t>(std::abs(x - tx)), dy = static_cast<uint32_t>(std::abs(y - ty));
    uint32_t m = std::min(dx, dy);
    return diagonal * m + straight * (dx + dy - 2 * m);
  };
  // A cheaper way to an open cell pushes a second heap entry; the older one stays and is skipped
  // when popped.
  auto open = [&](int idx, uint32_t cost, int parent) {
    stamp_[idx] = stampNow_;
    closed_[idx] = 0;
    g_[idx] = cost;
    parent_[idx] = parent;
    uint32_t h = heuristic(idx % w, idx / w);
    heap_.push_back({cost + h, h, idx});
    std::push_heap(heap_.begin(), heap_.end(), HeapLess{});
  };
  heap_.clear();
  open(from, 0, -1);
  bool found = false;
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), HeapLess{});
    HeapItem item = heap_.back();
    heap_.pop_back();
    int cur = item.node;
    if (closed_[cur] || item.f - item.h != g_[cur]) continue;  // an outdated entry
    // Tested on popping, not on pushing, because a cheaper way to the goal may still turn up while
    // it waits in the heap.
    if (cur == to) {
      found = true;
      break;
    }
    closed_[cur] = 1;
    int x = cur % w, y = cur / w;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        bool diag = dx != 0 && dy != 0;
        if (diag && !g->diagonals()) continue;
        const GridNode* n = g->node(x + dx, y + dy);
        if (!n || !n->walkable) continue;
        // No cutting a corner past a blocked cell.
        if (diag && (!g->node(x + dx, y)->walkable || !g->node(x, y + dy)->walkable)) continue;
        int idx = (y + dy) * w + (x + dx);
        // Summed in 64 bits so a large penalty cannot wrap before the limit is checked.
        uint64_t cost = static_cast<uint64_t>(g_[cur]) + (diag ? diagonal : straight) + n->penalty;
        if (cost > UINT32_MAX / 2) continue;  // beyond any sane path; keeps f from overflowing
        // The stamp is compared first: without a match, the closed flag and cost are leftovers of
        // an earlier search.
        if (stamp_[idx] == stampNow_ && (closed_[idx] || g_[idx] <= cost)) continue;
        open(idx, static_cast<uint32_t>(cost), cur);
      }
  }
  if (!found) {
    out.errorLog = "the goal cannot be reached from the start";
    return out;
  }
  // The start's parent of -1 ends the walk, which runs from goal to start and is then reversed.
  for (int idx = to; idx >= 0; idx = parent_[idx]) out.nodePositions.push_back(centre(idx));
  std::reverse(out.nodePositions.begin(), out.nodePositions.end());
  out.vectorPath = out.nodePositions;
  // The two cells differ here, so first and last are separate points.
  out.vectorPath.front() = start;
  out.vectorPath.back() = goal;
  out.error = false;
  return out;
}

}  // namespace platform::pathfinding
