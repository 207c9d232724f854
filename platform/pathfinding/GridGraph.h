// A grid graph of square cells for path finding, carried by a scene object (the map's view). Its
// cells lie in the plane from the carrying object's position + `origin` (the lower-left corner of
// cell (0, 0)) over `width` x `depth` cells of `nodeSize` units. A cell is walkable unless a collider
// on one of `collisionLayers` overlaps the circle of `collisionDiameter` x `nodeSize` around its
// centre; each cell carries a penalty added to the cost of entering it (1000 = one unit of length).
// The graph scans on its first use (a path request or update) or when `scan()` is called; while
// enabled on an active object it is the scene's graph (PathfindingWorld).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform::pathfinding {

struct GridNode {
  bool walkable = true;
  uint32_t penalty = 0;
};

// A change over a world rectangle: every cell whose centre lies in `bounds` is rescanned from the
// colliders (`updatePhysics`), then gets `setWalkability` (when `modifyWalkability`) and
// `addPenalty` added to its penalty (clamped at 0).
struct GraphUpdate {
  Rect bounds;
  bool updatePhysics = false;
  bool modifyWalkability = false;
  bool setWalkability = true;
  int addPenalty = 0;
};

class GridGraph : public Component {
 public:
  // Content bounds: a grid larger than this (cells) or with a non-positive cell size is refused.
  static constexpr int kMaxCells = 1 << 16;
  static constexpr int kMaxSide = 1024;

  GridGraph() = default;

  int width() const { return width_; }
  int depth() const { return depth_; }
  float nodeSize() const { return nodeSize_; }
  Vector2 origin() const { return origin_; }
  // Changing the shape drops the cells; the next use scans again.
  void setShape(int width, int depth, float nodeSize, Vector2 origin);
  void setCollisionLayers(std::vector<std::string> layerNames);
  const std::vector<std::string>& collisionLayers() const { return collisionLayers_; }
  void setCollisionDiameter(float d) { collisionDiameter_ = d; }
  void setInitialPenalty(uint32_t p) { initialPenalty_ = p; }
  // Eight neighbours (no corner cutting past a blocked cell) or four.
  bool diagonals() const { return diagonals_; }
  void setDiagonals(bool on) { diagonals_ = on; }

  // Rebuilds every cell from the colliders as they stand now (transforms synced first).
  void scan();
  bool scanned() const { return !nodes_->empty(); }
  // Scans when not scanned yet; false when the shape is invalid (logged once per shape).
  bool ensureScanned();
  void update(const GraphUpdate& change);

  // Cell coordinates of a world point, clamped into the grid.
  void cellOf(Vector2 world, int& x, int& y) const;
  bool contains(Vector2 world) const;
  Vector2 cellCenter(int x, int y) const;
  bool inGrid(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < depth_; }
  // Null outside the grid or before a scan.
  const GridNode* node(int x, int y) const;
  GridNode* node(int x, int y);
  // World rectangle the grid covers.
  Rect worldBounds() const;

  // "width", "depth", "nodeSize", "origin" [x, y], "collisionLayers" ["Wall", ...],
  // "collisionDiameter", "initialPenalty", "diagonals".
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool validShape() const;
  bool blockedAt(Vector2 center, int mask) const;
  int collisionMask() const;

  int width_ = 10;
  int depth_ = 10;
  float nodeSize_ = 1;
  Vector2 origin_;
  std::vector<std::string> collisionLayers_;
  float collisionDiameter_ = 1;
  uint32_t initialPenalty_ = 0;
  bool diagonals_ = true;
  NotCopied<std::vector<GridNode>> nodes_;
  bool shapeWarned_ = false;
};

}  // namespace platform::pathfinding
