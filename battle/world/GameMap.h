// The map of one battle: the endless background as a small grid of tiles that follows the camera,
// the map's view asset (tile layers, the hidden physics layer "Layer_Phy", the named points under
// "group_point", the towers under "tower_group"), the day/night tint, and the screen rectangles in
// world units that the whole battle reads (visibility, out-of-screen limits, the spawn ring).
//
// Made by the battle controller at battle start, after the camera's orthographic size is 5. Its
// per-frame refresh is a frame loop on the UI timer service owned by tile [0, 0]: it runs while
// the battle is paused and ends by itself once that tile is destroyed. The rectangles' sizes are
// fixed at creation; afterwards only their positions follow the camera. Every asset comes from the
// resource cache (the battle's preload).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
class Sprite;
namespace render {
class Camera;
class SpriteRenderer;
class Tilemap;
}  // namespace render
}  // namespace platform

class GameMap {
 public:
  static constexpr const char* kTilePrefab = "Assets/Game/res/prefab/Tile.prefab";
  static constexpr const char* kCorridorSprite1 = "Assets/Game/res/sprite/tushuguan_1.jpg";
  static constexpr const char* kCorridorSprite2 = "Assets/Game/res/sprite/tushuguan_2.jpg";
  static constexpr const char* kCorridorTop = "Assets/Game/res/prefab/TuShuGuanTop.prefab";
  static constexpr const char* kCorridorBottom = "Assets/Game/res/prefab/TuShuGuanBottom.prefab";
  static constexpr const char* kGroupPointNode = "group_point";
  static constexpr const char* kPhysicsLayerNode = "Layer_Phy";
  static constexpr const char* kTowerGroupNode = "tower_group";

  static constexpr float monsterOutSideOffset = 5;
  static constexpr float monsterCreateOutSideOffset = 1;
  static constexpr float mapObjectOutSideOffset = 30;

  // ---- the screen in world units, shared by the whole battle; kept until the next map ----
  static inline platform::Vector3 bottomLeft;
  static inline platform::Vector3 center;
  static inline platform::Vector2 screenSize;
  static inline platform::Rect screenRect;
  static inline platform::Rect screenMonsterOutSide;
  static inline platform::Rect screenMonsterCreateOutSide;
  static inline platform::Rect screenBulletOutSide;
  static inline platform::Rect screenMapObjectOutSide;

  GameMap(platform::render::Camera* camera, const std::string& mapId);
  ~GameMap();
  GameMap(const GameMap&) = delete;
  GameMap& operator=(const GameMap&) = delete;

  // The per-frame refresh (the map's own frame loop calls it).
  void updateMap();
  // The background sprite (a project path; empty for none) on every tile, and the view asset
  // `mapRes` (empty for none) in place of the current view.
  void changeMap(const std::string& spriteBg, const std::string& mapRes);
  // Tints background and tile layers: 0 full day, 1 full night. An unchanged fraction costs nothing.
  void onMapDayNight(float t);
  // The towers placed in the view, through the controller's tower factory.
  void initRoleFromPrefab();
  // World position of the named point, cached by name for the map's life (a view change keeps
  // the cache). An unknown name, or a view without points, logs and answers the screen centre.
  platform::Vector2 findGroupPoint(const std::string& name);
  // A random point inside the screen, 1 unit from the left and bottom, 2 from the right and top.
  static platform::Vector2 getRandomPosInScreen();
  // Destroys everything the map made; the frame loop ends with tile [0, 0].
  void dispose();

  // ---- read by the battle ----
  platform::Ptr<platform::render::Camera> camera;
  std::shared_ptr<platform::Sprite> sprite1;
  std::shared_ptr<platform::Sprite> sprite2;
  platform::Ptr<platform::GameObject> mapNode;
  int tileWidth = 0;
  int tileHeight = 0;
  float tileSize = 0;
  float bulletOutSideOffsetY = 5;
  std::string id;
  platform::Ptr<platform::GameObject> top;
  platform::Ptr<platform::GameObject> bottom;
  bool boolState = true;
  float mapT = 0;
  platform::Color dayColor{1, 1, 1, 1};
  platform::Color nightColor{0.39f, 0.36f, 0.56f, 1};
  // The physics layer of the view; reads as none once that view is gone.
  platform::Ptr<platform::render::Tilemap> tilemap;
  platform::BoundsInt tileBounds;
  // The view's "group_point"; reads as none once that view is gone.
  platform::Ptr<platform::GameObject> groupNode;
  std::unordered_map<std::string, platform::Vector2> pointCache;

  // Tile [column, row]; null when it is gone.
  platform::render::SpriteRenderer* tile(int column, int row) const;

 private:
  void loadMap_singleSprite();
  void updateMap_singleSprite();
  void loadMap_tushuguan();
  void updateMap_tushuguan();
  platform::Vector3 worldPoint(float screenX, float screenY) const;
  // A new tile from the tile asset, named and scaled.
  platform::render::SpriteRenderer* makeTile(int column, int row, float scale);

  void (GameMap::*updateFun)() = nullptr;
  std::vector<platform::Ptr<platform::render::SpriteRenderer>> tiles;  // column-major
  bool disposed_ = false;
};
