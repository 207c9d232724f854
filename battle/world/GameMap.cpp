/*
 * Builds the battle background and keeps it under a moving camera by shifting a few tiles in whole
 * tile steps. The constructor measures the view, sizes the shared screen rectangles, then picks
 * one of two layouts, a plain grid or a single corridor row, and stores the matching refresh in
 * updateFun. From then on updateMap moves the rectangles first and places the tiles second, since
 * both layouts read bottomLeft. changeMap swaps the view asset, from which the named points, the
 * physics tilemap and the towers are looked up. dispose takes it all down and may run more than
 * once.
 */
#include "battle/world/GameMap.h"

#include <cmath>

#include <fmt/format.h>

#include "battle/controller/GameManager.h"
#include "framework/core/QFMath.h"
#include "framework/core/Timer.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/assets/Asset.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr float kSingleTileSize = 30.72f;
constexpr float kSingleTileScale = 3;
constexpr float kCorridorTileSize = 10.24f;
constexpr float kCorridorTileScale = 2;

// The rectangle centred on the screen centre with margin m on every side.
platform::Rect grown(const platform::Vector3& bottomLeft, const platform::Vector3& center, float m) {
  // With the corner at (-8, -5), the centre at (0, 0) and m = 5, the corner moves to (-13, -10)
  // and the size becomes 26 x 20: doubling the distance to the centre adds the margin on both
  // sides.
  const platform::Vector2 p{bottomLeft.x - m, bottomLeft.y - m};
  return {p.x, p.y, 2 * (center.x - p.x), 2 * (center.y - p.y)};
}

// An empty path means no sprite and does not reach the cache.
std::shared_ptr<platform::Sprite> cachedSprite(const std::string& path) {
  return path.empty() ? nullptr : ResLoader::getCache<platform::Sprite>(path);
}

// An instance of a cached view asset; null (logged) when it is not cached.
platform::GameObject* instantiateCached(const std::string& path) {
  auto prefab = ResLoader::getCache<platform::PrefabAsset>(path);
  if (!prefab) {
    platform::log::error(fmt::format("GameMap: {} is not loaded", path));
    return nullptr;
  }
  return platform::instantiate(*prefab).get();
}
}  // namespace

GameMap::GameMap(platform::render::Camera* camera_, const std::string& mapId) : id(mapId) {
  camera = platform::Ptr<platform::render::Camera>::from(camera_);
  pointCache.reserve(64);

  // Sizes are taken as twice the distance from corner to centre, so the camera must already have
  // its battle zoom here: updateMap moves the rectangles later but does not resize them.
  bottomLeft = worldPoint(0, 0);
  center = worldPoint(platform::Screen::width() * 0.5f, platform::Screen::height() * 0.5f);
  screenSize = {2 * (center.x - bottomLeft.x), 2 * (center.y - bottomLeft.y)};

  screenRect = {bottomLeft.x, bottomLeft.y, screenSize.x, screenSize.y};
  screenMonsterOutSide = grown(bottomLeft, center, monsterOutSideOffset);
  screenMonsterCreateOutSide = grown(bottomLeft, center, monsterCreateOutSideOffset);
  // Half the difference between width and height, which makes the bullet rectangle a square. For a
  // 20 x 10 view it is 5, and with the extra unit on each side the rectangle is 22 x 22.
  bulletOutSideOffsetY = (screenSize.x - screenSize.y) * 0.5f;
  {
    const platform::Vector2 p{bottomLeft.x - 1, bottomLeft.y - bulletOutSideOffsetY - 1};
    screenBulletOutSide = {p.x, p.y, 2 * (center.x - p.x), 2 * (center.y - p.y)};
  }
  screenMapObjectOutSide = grown(bottomLeft, center, mapObjectOutSideOffset);

  // The layout is chosen once, from the map row; without a row the plain grid is used.
  const bool corridor = GameManager::mapDb && GameManager::mapDb->bTuShuGuan;
  if (corridor) {
    loadMap_tushuguan();
    updateFun = &GameMap::updateMap_tushuguan;
  } else {
    loadMap_singleSprite();
    updateFun = &GameMap::updateMap_singleSprite;
  }
  // Needs updateFun and the tiles in place; it puts the tiles under the camera before the frame
  // loop takes over.
  updateMap();
  if (auto* first = tile(0, 0)) Timer::callLoopFrame([this] { updateMap(); }, first->gameObject());
}

GameMap::~GameMap() { dispose(); }

// Answers the world origin once the camera is gone, so the callers need no check of their own.
platform::Vector3 GameMap::worldPoint(float screenX, float screenY) const {
  auto* cam = camera.get();
  return cam ? cam->screenToWorldPoint({screenX, screenY, 0}) : platform::Vector3{};
}

// Column-major: with 3 rows, tile (2, 1) is entry 2 * 3 + 1 = 7. Positions outside the grid answer
// null, which also covers an empty grid.
platform::render::SpriteRenderer* GameMap::tile(int column, int row) const {
  if (column < 0 || column >= tileWidth || row < 0 || row >= tileHeight) return nullptr;
  return tiles[static_cast<size_t>(column * tileHeight + row)].get();
}

void GameMap::updateMap() {
  // Keeps a late call from touching tiles and from moving the shared rectangles after dispose.
  if (disposed_) return;
  bottomLeft = worldPoint(0, 0);
  screenMonsterOutSide.x = bottomLeft.x - monsterOutSideOffset;
  screenMonsterOutSide.y = bottomLeft.y - monsterOutSideOffset;
  screenMonsterCreateOutSide.x = bottomLeft.x - monsterCreateOutSideOffset;
  screenMonsterCreateOutSide.y = bottomLeft.y - monsterCreateOutSideOffset;
  screenBulletOutSide.x = bottomLeft.x - 1;
  screenBulletOutSide.y = bottomLeft.y - bulletOutSideOffsetY - 1;
  screenMapObjectOutSide.x = bottomLeft.x - mapObjectOutSideOffset;
  screenMapObjectOutSide.y = bottomLeft.y - mapObjectOutSideOffset;
  screenRect.x = bottomLeft.x;
  screenRect.y = bottomLeft.y;
  // Whole pixels here, where the constructor takes the exact half.
  center = worldPoint(static_cast<float>(platform::Screen::width() / 2), static_cast<float>(platform::Screen::height() / 2));
  (this->*updateFun)();
}

// Falls back to an empty object, and adds a renderer where the asset has none, so the layouts get
// a usable tile even when the tile asset is not cached.
platform::render::SpriteRenderer* GameMap::makeTile(int column, int row, float scale) {
  platform::GameObject* go = instantiateCached(kTilePrefab);
  if (!go) go = platform::GameObject::create().get();
  go->setName(fmt::format("tile:{}{}", column, row));
  go->transform()->setLocalScale({scale, scale, 1});
  auto* r = go->getComponent<platform::render::SpriteRenderer>();
  if (!r) r = go->addComponent<platform::render::SpriteRenderer>().get();
  return r;
}

void GameMap::loadMap_singleSprite() {
  tileSize = kSingleTileSize;
  // The extra tile covers the view wherever it lies across a tile border. A view 20 wide fits in
  // one tile of 30.72, yet it can straddle two, so ceil(0.65) + 1 = 2 columns are made.
  tileWidth = static_cast<int>(std::ceil(screenSize.x / tileSize)) + 1;
  tileHeight = static_cast<int>(std::ceil(screenSize.y / tileSize)) + 1;
  tiles.assign(static_cast<size_t>(tileWidth * tileHeight), {});
  for (int i = 0; i < tileWidth; ++i)
    for (int j = 0; j < tileHeight; ++j)
      tiles[static_cast<size_t>(i * tileHeight + j)] =
          platform::Ptr<platform::render::SpriteRenderer>::from(makeTile(i, j, kSingleTileScale));
  // Comes after the tiles are made, because changeMap gives the sprite to the tiles that exist at
  // that time.
  const auto& row = GameManager::mapDb;
  changeMap(row ? row->bgName : "", row ? row->mapRes : "");
}

void GameMap::updateMap_singleSprite() {
  // floor, not a cast, keeps the first column at or left of the screen edge for negative positions
  // too. At x = -40, -40 / 30.72 is about -1.3 and gives -2, so column 0 spans -61.44 to -30.72
  // and holds the edge.
  const float a = std::floor(bottomLeft.x / tileSize);
  const float b = std::floor(bottomLeft.y / tileSize);
  for (int i = 0; i < tileWidth; ++i)
    for (int j = 0; j < tileHeight; ++j)
      if (auto* t = tile(i, j)) t->transform()->setPosition({(a + i + 0.5f) * tileSize, (b + j + 0.5f) * tileSize, 0});
}

// One row of tiles centred on y = 0, with the top and bottom pieces placed once at half a tile,
// 5.12 units, above and below. The refresh moves the tiles and leaves these two pieces where they
// are.
void GameMap::loadMap_tushuguan() {
  tileSize = kCorridorTileSize;
  tileWidth = static_cast<int>(std::ceil(screenSize.x / tileSize)) + 1;
  tileHeight = 1;
  sprite1 = cachedSprite(kCorridorSprite1);
  sprite2 = cachedSprite(kCorridorSprite2);
  if (auto* go = instantiateCached(kCorridorTop)) {
    go->transform()->setPosition({0, tileSize * 0.5f, 0});
    top = platform::Ptr<platform::GameObject>::from(go);
  }
  if (auto* go = instantiateCached(kCorridorBottom)) {
    go->transform()->setPosition({0, -tileSize * 0.5f, 0});
    bottom = platform::Ptr<platform::GameObject>::from(go);
  }
  tiles.assign(static_cast<size_t>(tileWidth), {});
  for (int i = 0; i < tileWidth; ++i) {
    auto* r = makeTile(i, 0, kCorridorTileScale);
    // Starts with sprite1 in column 0, which is the arrangement that boolState's initial true
    // stands for; the first refresh swaps the sprites if the camera begins over an odd column.
    r->setSprite(i % 2 == 1 ? sprite2 : sprite1);
    tiles[static_cast<size_t>(i)] = platform::Ptr<platform::render::SpriteRenderer>::from(r);
  }
}

void GameMap::updateMap_tushuguan() {
  const int a = static_cast<int>(std::floor(bottomLeft.x / tileSize));
  // Comparing with 0 also works left of the origin, where the remainder of an odd number is -1.
  // For a = -3, tile 0 shows sprite2 and tile 1, at column -2, shows sprite1.
  const bool even = a % 2 == 0;
  if (even != boolState) {
    // The alternation stays fixed to world columns.
    boolState = even;
    for (int k = 0; k < tileWidth; ++k)
      if (auto* t = tile(k, 0)) t->setSprite((a + k) % 2 == 0 ? sprite1 : sprite2);
  }
  for (int k = 0; k < tileWidth; ++k)
    if (auto* t = tile(k, 0)) t->transform()->setPosition({(a + k + 0.5f) * tileSize, 0, 0});
}

void GameMap::changeMap(const std::string& spriteBg, const std::string& mapRes) {
  sprite1 = cachedSprite(spriteBg);
  for (auto& t : tiles)
    if (auto* r = t.get()) r->setSprite(sprite1);
  // The old view is destroyed at once, before the new one is made, so the two do not exist side by
  // side. An empty or uncached mapRes leaves the map with its background alone.
  if (auto* old = mapNode.get()) platform::destroyImmediate(old);
  mapNode.reset();
  if (mapRes.empty()) return;

  platform::GameObject* view = instantiateCached(mapRes);
  if (!view) return;
  mapNode = platform::Ptr<platform::GameObject>::from(view);
  groupNode = platform::Ptr<platform::GameObject>::from(ObjExtentions::FindChild(view, kGroupPointNode));
  // The points are hidden, but findGroupPoint still searches below this node and reads their
  // positions.
  if (auto* g = groupNode.get()) g->setActive(false);
  if (auto* phy = ObjExtentions::FindChild(view, kPhysicsLayerNode)) {
    // Hides the drawing while the tilemap itself stays available for reading cells.
    if (auto* r = phy->getComponent<platform::render::TilemapRenderer>()) r->setEnabled(false);
    if (auto* map = phy->getComponentInChildren<platform::render::Tilemap>(true)) {
      tilemap = platform::Ptr<platform::render::Tilemap>::from(map);
      // Must precede the read of cellBounds, so that tileBounds holds the tightened extent.
      map->compressBounds();
      tileBounds = map->cellBounds();
      platform::log::info(fmt::format("tileBounds:Position: ({}, {}, {}), Size: ({}, {}, {})", tileBounds.position.x,
                                      tileBounds.position.y, tileBounds.position.z, tileBounds.size.x,
                                      tileBounds.size.y, tileBounds.size.z));
    }
  }
}

// The fraction is stored as given and clamped only for the blend. Halfway, at 0.5, the tint is
// (0.695, 0.68, 0.78). As mapT starts at 0, a first call with 0 changes nothing.
void GameMap::onMapDayNight(float t) {
  if (t == mapT) return;
  mapT = t;
  const float f = t < 0 ? 0 : (t > 1 ? 1 : t);
  const platform::Color color = platform::Color::lerp(dayColor, nightColor, f);
  for (auto& tileRef : tiles)
    if (auto* r = tileRef.get()) r->setColor(color);
  if (auto* view = mapNode.get())
    for (auto* map : view->getComponentsInChildren<platform::render::Tilemap>(false)) map->setColor(color);
}

// The constructor does not call this; it needs a loaded view and a running GameManager, and does
// nothing without either or without a tower group.
void GameMap::initRoleFromPrefab() {
  auto* view = mapNode.get();
  if (!view || !GameManager::Inst) return;
  auto* group = ObjExtentions::FindChild(view, kTowerGroupNode);
  if (!group) return;
  // A copy of the children: a tower may re-parent its own view.
  std::vector<platform::Ptr<platform::GameObject>> children;
  for (const auto& c : group->children())
    if (c && c->alive()) children.push_back(platform::Ptr<platform::GameObject>(c));
  // Each pointer is resolved again just before use, so a child destroyed while an earlier tower
  // was being made is skipped.
  for (auto& c : children)
    if (auto* go = c.get()) GameManager::Inst->createTowerFromPrefab(go->name(), go);
}

// A miss is not cached, so the same name can still be found after a later view change. The
// fallback moves with the camera, whereas a found point keeps the position it had at its first
// lookup.
platform::Vector2 GameMap::findGroupPoint(const std::string& name) {
  if (auto it = pointCache.find(name); it != pointCache.end()) return it->second;
  platform::GameObject* point = ObjExtentions::FindChild(groupNode.get(), name);
  if (!point) {
    platform::log::error(fmt::format("GameMap: no group point \"{}\"; the screen centre is used", name));
    return {center.x, center.y};
  }
  const platform::Vector3 p = point->transform()->position();
  return pointCache[name] = {p.x, p.y};
}

platform::Vector2 GameMap::getRandomPosInScreen() {
  // The upper limit is counted from the left edge: in a view 20 wide, x lies 1 to 18 units in. The
  // view has to be more than 3 units in each direction for the range to be in order.
  return {screenRect.x + QFMath::random(1.0f, screenRect.width - 2),
          screenRect.y + QFMath::random(1.0f, screenRect.height - 2)};
}

void GameMap::dispose() {
  if (disposed_) return;
  // Set before anything is destroyed, so that a refresh arriving during the teardown returns at
  // once.
  disposed_ = true;
  for (auto& t : tiles)
    if (auto* r = t.get()) platform::destroyImmediate(r->gameObject());
  tiles.clear();
  pointCache.clear();
  sprite1.reset();
  sprite2.reset();
  tilemap.reset();
  // groupNode is not listed because it sits inside the view and goes with mapNode.
  for (auto* p : {&mapNode, &top, &bottom}) {
    if (auto* go = p->get()) platform::destroyImmediate(go);
    p->reset();
  }
}
