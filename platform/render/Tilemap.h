// A rectangular grid of cells on its object (cell (0, 0) has its lower left corner at the
// object's origin), each cell empty or holding a tile (a sprite, possibly none: a physics layer's
// cells only need to exist). TilemapRenderer draws it; a TilemapCollider2D blocks its filled cells.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/assets/Asset.h"
#include "platform/render/Renderer.h"

namespace platform::render {

class Tilemap : public Component {
 public:
  // Cells lie within +-kCellLimit on each axis (a map is far smaller; the bounds stay whole numbers).
  static constexpr int kCellLimit = 1 << 20;

  Tilemap() = default;

  // Local size of one cell.
  Vector2 cellSize() const { return cellSize_; }
  void setCellSize(Vector2 s) { cellSize_ = s; ++version_; }

  bool hasTile(const Vector3Int& cell) const;
  // Null for an empty cell, or a filled one without a sprite.
  std::shared_ptr<Sprite> getSprite(const Vector3Int& cell) const;
  // Fills the cell (the bounds grow to hold it); a cell beyond the limit is refused (logged).
  void setTile(const Vector3Int& cell, std::shared_ptr<Sprite> sprite = nullptr);
  // Empties the cell; the bounds keep their size until compressBounds.
  void removeTile(const Vector3Int& cell);
  void clearAllTiles();
  int tileCount() const { return static_cast<int>(cells_.size()); }
  // Every filled cell, rows from the bottom, each row from the left.
  template <class F>
  void forEachTile(F&& f) const {
    for (const auto& [key, sprite] : cells_) f(Vector3Int{key.second, key.first, 0}, sprite);
  }

  // Cells in world space, through the object's placement (scale included).
  Vector3Int worldToCell(const Vector3& world) const;
  // The world position of the cell's lower left corner.
  Vector3 cellToWorld(const Vector3Int& cell) const;
  Vector3 getCellCenterWorld(const Vector3Int& cell) const;
  Vector3 cellToLocal(const Vector3Int& cell) const;
  Vector3Int localToCell(const Vector3& local) const;

  // The box of cells the map covers: it grows with setTile and shrinks only here, to the
  // filled cells (an empty map: size zero at the origin).
  const BoundsInt& cellBounds() const { return bounds_; }
  void compressBounds();

  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }

  // Raised by every change of the cells or the cell size (colliders rebuild on it).
  uint64_t version() const { return version_; }

  // "cellSize", "color", "tiles": [[x, y] or [x, y, sprite reference], ...].
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  using Key = std::pair<int, int>;  // (y, x): rows from the bottom
  std::map<Key, std::shared_ptr<Sprite>> cells_;
  BoundsInt bounds_{{0, 0, 0}, {0, 0, 1}};
  Vector2 cellSize_{1, 1};
  Color color_ = Color::white();
  uint64_t version_ = 0;
};

// Draws the tile map of its object. Switching it off hides the map (a physics-only layer).
class TilemapRenderer : public Renderer {
 public:
  TilemapRenderer() = default;
  RendererKind kind() const override { return RendererKind::Tilemap; }
  // The object's tile map, or null.
  Tilemap* tilemap() const;
  Rect bounds() const override;
};

}  // namespace platform::render
