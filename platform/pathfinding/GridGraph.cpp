/*
 * Keeps a row-major array of square cells and fills it by testing a circle around each cell centre
 * against the physics colliders. An empty array means "not scanned": setShape empties it, and
 * scan() or the first ensureScanned() fills it again. World positions are derived from the
 * carrying object's transform at each call, while walkability and penalties stay as stored until a
 * scan or update changes them. Enabling and disabling the component adds it to and removes it from
 * the PathfindingWorld.
 */
#include "platform/pathfinding/GridGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/pathfinding/PathfindingWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace platform::pathfinding {

// Accepts any values; validShape() judges them at the next scan. Clearing shapeWarned_ lets a new
// bad shape be logged once more.
void GridGraph::setShape(int width, int depth, float nodeSize, Vector2 origin) {
  width_ = width;
  depth_ = depth;
  nodeSize_ = nodeSize;
  origin_ = origin;
  nodes_->clear();
  shapeWarned_ = false;
}

void GridGraph::setCollisionLayers(std::vector<std::string> layerNames) { collisionLayers_ = std::move(layerNames); }

// The area has its own limit besides the sides: 1024 x 1024 is 1,048,576 cells, over the 65,536
// allowed, so a grid 1024 wide can be at most 64 deep.
bool GridGraph::validShape() const {
  return width_ > 0 && depth_ > 0 && width_ <= kMaxSide && depth_ <= kMaxSide &&
         static_cast<int64_t>(width_) * depth_ <= kMaxCells && std::isfinite(nodeSize_) && nodeSize_ > 0 &&
         std::isfinite(origin_.x) && std::isfinite(origin_.y);
}

// Names that give a negative layer are skipped; layer 3 sets bit 8. With no usable name the mask
// is 0, and blockedAt then reports every cell as free.
int GridGraph::collisionMask() const {
  int mask = 0;
  for (const auto& name : collisionLayers_) {
    int layer = Layers::nameToLayer(name);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

Rect GridGraph::worldBounds() const {
  Vector2 base = origin_;
  if (transform()) base += transform()->position().xy();
  return {base.x, base.y, width_ * nodeSize_, depth_ * nodeSize_};
}

// The half puts the point in the middle of the cell: with the corner at 0 and nodeSize 2, cell 1
// spans 2 to 4 and its centre is 3.
Vector2 GridGraph::cellCenter(int x, int y) const {
  Rect b = worldBounds();
  return {b.x + (static_cast<float>(x) + 0.5f) * nodeSize_, b.y + (static_cast<float>(y) + 0.5f) * nodeSize_};
}

bool GridGraph::contains(Vector2 world) const { return worldBounds().contains(world); }

// Points outside land on the nearest edge cell: with corner 0, size 1 and width 10, x = 12.3 gives
// 9 and x = -0.5 gives 0. Use contains() to tell such points apart.
void GridGraph::cellOf(Vector2 world, int& x, int& y) const {
  Rect b = worldBounds();
  float fx = std::floor((world.x - b.x) / nodeSize_);
  float fy = std::floor((world.y - b.y) / nodeSize_);
  // Clamped as floats first: a far point must not overflow the int.
  x = static_cast<int>(std::clamp(std::isfinite(fx) ? fx : 0.0f, 0.0f, static_cast<float>(width_ - 1)));
  // A NaN would pass through clamp and make the int cast undefined, so non-finite values become 0
  // first; infinity therefore gives cell 0, not the last one.
  y = static_cast<int>(std::clamp(std::isfinite(fy) ? fy : 0.0f, 0.0f, static_cast<float>(depth_ - 1)));
}

// Cell (3, 2) of a grid 10 wide is element 23. The empty check matters because inGrid() looks only
// at the shape, which can be set while no cells exist.
const GridNode* GridGraph::node(int x, int y) const {
  if (!inGrid(x, y) || nodes_->empty()) return nullptr;
  return &nodes_.value[static_cast<size_t>(y) * width_ + x];
}

GridNode* GridGraph::node(int x, int y) {
  return const_cast<GridNode*>(static_cast<const GridGraph*>(this)->node(x, y));
}

bool GridGraph::blockedAt(Vector2 center, int mask) const {
  if (mask == 0) return false;
  auto world = physics::PhysicsWorld::find();
  if (!world) return false;
  // The diameter is in cells, so 1 with nodeSize 2 gives a radius of 1 world unit. Negative
  // diameters count as 0.
  float radius = std::max(collisionDiameter_, 0.0f) * nodeSize_ * 0.5f;
  return world->overlapCircle(center, radius, mask) != nullptr;
}

void GridGraph::scan() {
  // Emptied before the shape check, so a refused shape leaves scanned() false.
  nodes_->clear();
  if (!validShape()) {
    if (!shapeWarned_)
      log::error(fmt::format("GridGraph {}: a grid of {} x {} cells of size {} cannot be built",
                             gameObject() ? gameObject()->name() : std::string(), width_, depth_, nodeSize_));
    shapeWarned_ = true;
    return;
  }
  if (auto world = physics::PhysicsWorld::find()) world->syncTransforms();
  int mask = collisionMask();
  // Every penalty returns to the initial one, so changes made earlier through update() are lost.
  nodes_->assign(static_cast<size_t>(width_) * depth_, GridNode{true, initialPenalty_});
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) nodes_.value[static_cast<size_t>(y) * width_ + x].walkable = !blockedAt(cellCenter(x, y), mask);
}

// With an invalid shape each call tries again and returns false, but only the first attempt logs.
bool GridGraph::ensureScanned() {
  if (!scanned()) scan();
  return scanned();
}

void GridGraph::update(const GraphUpdate& change) {
  if (!ensureScanned()) return;
  if (auto world = physics::PhysicsWorld::find(); world && change.updatePhysics) world->syncTransforms();
  int mask = collisionMask();
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) {
      Vector2 c = cellCenter(x, y);
      // Edges are inclusive: a centre exactly on the border of the rectangle is changed.
      if (c.x < change.bounds.xMin() || c.x > change.bounds.xMax() || c.y < change.bounds.yMin() ||
          c.y > change.bounds.yMax())
        continue;
      GridNode& n = *node(x, y);
      if (change.updatePhysics) n.walkable = !blockedAt(c, mask);
      // Comes after the collider test so that an explicit walkability wins when both flags are
      // set.
      if (change.modifyWalkability) n.walkable = change.setWalkability;
      // The sum is taken in 64 bits because 32 would wrap: 500 - 800 ends at 0, and a sum above
      // UINT32_MAX stays at that maximum.
      int64_t p = static_cast<int64_t>(n.penalty) + change.addPenalty;
      n.penalty = static_cast<uint32_t>(std::clamp<int64_t>(p, 0, UINT32_MAX));
    }
}

void GridGraph::onEnable() { PathfindingWorld::current()->add(this); }

void GridGraph::onDisable() {
  // The world may already be missing here, and then there is nothing to leave.
  if (auto w = SceneManager::findWorld<PathfindingWorld>()) w->remove(this);
}

void GridGraph::setFields(const nlohmann::ordered_json& f) {
  int w = width_, d = depth_;
  float size = nodeSize_;
  Vector2 o = origin_;
  fields::read(f, "width", w);
  fields::read(f, "depth", d);
  fields::read(f, "nodeSize", size);
  fields::read(f, "origin", o);
  // Runs even when no shape field was given, so reading fields always drops the cells.
  setShape(w, d, size, o);
  if (const auto* layers = fields::member(f, "collisionLayers"); layers && layers->is_array()) {
    std::vector<std::string> names;
    for (const auto& n : *layers)
      if (n.is_string() && names.size() < Layers::kCount) names.push_back(n.get<std::string>());
    collisionLayers_ = std::move(names);
  }
  fields::read(f, "collisionDiameter", collisionDiameter_);
  if (!std::isfinite(collisionDiameter_)) collisionDiameter_ = 1;
  // Read as a signed number so that -5 becomes 0 instead of a huge unsigned penalty. The member is
  // written only when the field was read.
  int penalty = static_cast<int>(initialPenalty_);
  if (fields::read(f, "initialPenalty", penalty)) initialPenalty_ = static_cast<uint32_t>(std::max(penalty, 0));
  fields::read(f, "diagonals", diagonals_);
}

}  // namespace platform::pathfinding
