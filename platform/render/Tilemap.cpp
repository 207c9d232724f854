/*
 * Keeps filled cells in a map sorted by row and then column, beside a box of covered cells and a
 * version counter. Filling a cell widens the box, emptying one leaves it alone, and compressBounds
 * fits it to what is left. Positions go from cell to local space by the cell size, then to world
 * space through the transform when there is one. The renderer turns the same box into world
 * bounds.
 */
#include "platform/render/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/RenderGeometry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

namespace platform::render {

bool Tilemap::hasTile(const Vector3Int& cell) const { return cell.z == 0 && cells_.count({cell.y, cell.x}) > 0; }

std::shared_ptr<Sprite> Tilemap::getSprite(const Vector3Int& cell) const {
  auto it = cells_.find({cell.y, cell.x});
  return cell.z == 0 && it != cells_.end() ? it->second : nullptr;
}

void Tilemap::setTile(const Vector3Int& cell, std::shared_ptr<Sprite> sprite) {
  auto inReach = [](int v) { return v >= -kCellLimit && v <= kCellLimit; };
  if (!inReach(cell.x) || !inReach(cell.y) || cell.z != 0) {
    log::warningf("Tilemap on '{}': cell ({}, {}, {}) is out of reach; left empty", gameObject() ? gameObject()->name() : "?",
                  cell.x, cell.y, cell.z);
    return;
  }
  cells_[{cell.y, cell.x}] = std::move(sprite);
  ++version_;
  // The first tile starts the box at its own cell. Merging with the initial empty box would
  // stretch it to the origin: a lone tile at (5, 7) would cover 6 by 8 cells instead of one.
  if (cells_.size() == 1 && bounds_.size.x == 0) {
    bounds_ = {{cell.x, cell.y, 0}, {1, 1, 1}};
    return;
  }
  int x0 = std::min(bounds_.xMin(), cell.x), y0 = std::min(bounds_.yMin(), cell.y);
  // Upper edges are exclusive, hence the + 1: a box holding column 2 that takes in column 5 runs
  // from 2 to 6, a width of 4.
  int x1 = std::max(bounds_.xMax(), cell.x + 1), y1 = std::max(bounds_.yMax(), cell.y + 1);
  bounds_ = {{x0, y0, 0}, {x1 - x0, y1 - y0, 1}};
}

void Tilemap::removeTile(const Vector3Int& cell) {
  if (cells_.erase({cell.y, cell.x})) ++version_;
}

void Tilemap::clearAllTiles() {
  cells_.clear();
  ++version_;
}

void Tilemap::compressBounds() {
  if (cells_.empty()) {
    bounds_ = {{0, 0, 0}, {0, 0, 1}};
    return;
  }
  int x0 = INT_MAX, x1 = INT_MIN;
  for (const auto& [key, sprite] : cells_) {
    x0 = std::min(x0, key.second);
    x1 = std::max(x1, key.second + 1);
  }
  // Keys sort by y first, so the first and last entries give the row range; columns need the scan
  // above.
  int y0 = cells_.begin()->first.first, y1 = cells_.rbegin()->first.first + 1;
  bounds_ = {{x0, y0, 0}, {x1 - x0, y1 - y0, 1}};
}

Vector3 Tilemap::cellToLocal(const Vector3Int& cell) const {
  return {cell.x * cellSize_.x, cell.y * cellSize_.y, 0};
}

Vector3Int Tilemap::localToCell(const Vector3& local) const {
  // Floor, not a plain cast, keeps negative positions in the right cell: -0.5 with size 1 is cell
  // -1, where a cast would give 0. A size of zero or less maps to cell 0.
  auto axis = [](float v, float size) { return size > 0 ? static_cast<int>(std::floor(v / size)) : 0; };
  return {axis(local.x, cellSize_.x), axis(local.y, cellSize_.y), 0};
}

Vector3Int Tilemap::worldToCell(const Vector3& world) const {
  return localToCell(transform() ? transform()->inverseTransformPoint(world) : world);
}

Vector3 Tilemap::cellToWorld(const Vector3Int& cell) const {
  Vector3 local = cellToLocal(cell);
  return transform() ? transform()->transformPoint(local) : local;
}

Vector3 Tilemap::getCellCenterWorld(const Vector3Int& cell) const {
  Vector3 local = cellToLocal(cell) + Vector3{cellSize_.x * 0.5f, cellSize_.y * 0.5f, 0};
  return transform() ? transform()->transformPoint(local) : local;
}

void Tilemap::setFields(const nlohmann::ordered_json& f) {
  if (fields::read(f, "cellSize", cellSize_)) ++version_;
  fields::read(f, "color", color_);
  if (const auto* tiles = fields::member(f, "tiles"); tiles && tiles->is_array()) {
    for (const auto& t : *tiles) {
      if (!t.is_array() || t.size() < 2 || !t[0].is_number_integer() || !t[1].is_number_integer()) continue;
      std::shared_ptr<Sprite> sprite;
      if (t.size() > 2 && t[2].is_string()) sprite = findSprite(t[2].get<std::string>());
      // A missing or non-string third item still fills the cell, without a sprite. Tiles add to
      // those already present.
      setTile({t[0].get<int>(), t[1].get<int>(), 0}, std::move(sprite));
    }
  }
}

Tilemap* TilemapRenderer::tilemap() const { return getComponent<Tilemap>(); }

Rect TilemapRenderer::bounds() const {
  Tilemap* map = tilemap();
  if (!map || map->tileCount() == 0 || !transform()) return {};
  const BoundsInt& b = map->cellBounds();
  Vector2 cs = map->cellSize();
  return worldBox(*transform(), {b.xMin() * cs.x, b.yMin() * cs.y}, {b.xMax() * cs.x, b.yMax() * cs.y});
}

}  // namespace platform::render
