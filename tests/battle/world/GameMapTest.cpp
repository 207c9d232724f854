// The battle map: the screen rectangles, the background tiles, the map's view and its points.
#include "battle/world/GameMap.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "framework/data/MapTables.h"
#include "platform/core/Application.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "tests/support/BattleFixture.h"

namespace {

using platform::Rect;

// Prepares the assets and the map id that a map needs before it is constructed. Tests then build a
// map with makeMap, move the camera and run a frame, after which the static rectangles and the
// tiles have followed.
class BattleMap : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install();
    GameManager::setMapId("1");
    cache<platform::PrefabAsset>({GameMap::kTilePrefab, "Assets/Game/map/map_1.prefab"});
    cache<platform::Sprite>({"Assets/Game/map/bg_1.png"});
  }
  // The camera comes first because the map is built on it. The raw pointer stays in the fixture so
  // a test can move the view later.
  std::unique_ptr<GameMap> makeMap(float x = 0, float y = 0) {
    camera = makeCamera(x, y);
    return std::make_unique<GameMap>(camera, "1");
  }
  platform::render::Camera* camera = nullptr;
};

// A Rect starts at its lower left corner, so the centre is that corner plus half the size.
void expectRect(const Rect& r, float w, float h, platform::Vector3 center) {
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
  EXPECT_NEAR(r.x + r.width / 2, center.x, 0.01f);
  EXPECT_NEAR(r.y + r.height / 2, center.y, 0.01f);
}

using BattleMapRects = BattleMap;

TEST_F(BattleMapRects, TheScreenAndItsGrownRectanglesAreCentredOnTheScreen) {
  auto map = makeMap();
  const platform::Vector3 c = GameMap::center;
  EXPECT_NEAR(c.x, 0, 1e-4f);
  EXPECT_NEAR(c.y, 0, 1e-4f);
  // A view 10 high at 16:9 is 10 * 16 / 9 = 17.78 wide. The next rectangles add 5 and then 1 on
  // each side, the last one 30.
  expectRect(GameMap::screenRect, 17.78f, 10, c);
  expectRect(GameMap::screenMonsterOutSide, 27.78f, 20, c);
  expectRect(GameMap::screenMonsterCreateOutSide, 19.78f, 12, c);
  // A square: the longer screen side plus 1 at each end, 17.78 + 2 = 19.78.
  expectRect(GameMap::screenBulletOutSide, 19.78f, 19.78f, c);
  expectRect(GameMap::screenMapObjectOutSide, 77.78f, 70, c);
}

TEST_F(BattleMapRects, TheyFollowTheCameraAlsoPausedAndKeepTheirSizes) {
  auto map = makeMap();
  GameManager::create();
  GameManager::pause(PauseFlag::zan_ting);
  camera->transform()->setPosition({4, -3, -10});
  // The larger view moves the bottom left corner to 4 - 12.44 = -8.44, but no rectangle is
  // resized. They hang on that corner, so after a zoom they are no longer centred on the screen.
  camera->setOrthographicSize(7);
  runFrames(1);
  const platform::Vector3 c = GameMap::center;
  EXPECT_NEAR(c.x, 4, 0.01f);
  EXPECT_NEAR(c.y, -3, 0.01f);
  EXPECT_NEAR(GameMap::bottomLeft.x, 4 - 7 * 16.0f / 9, 0.01f);
  EXPECT_NEAR(GameMap::screenRect.x, GameMap::bottomLeft.x, 1e-4f);
  EXPECT_NEAR(GameMap::screenRect.width, 17.78f, 0.01f) << "sizes stay as made";
  EXPECT_NEAR(GameMap::screenMonsterOutSide.x, GameMap::bottomLeft.x - 5, 1e-4f);
  EXPECT_NEAR(GameMap::screenMonsterOutSide.width, 27.78f, 0.01f);
  // The square is higher than the screen by 17.78 - 10 = 7.78. Half of that, 3.889, lies below the
  // screen, and the margin of 1 comes on top.
  EXPECT_NEAR(GameMap::screenBulletOutSide.y, GameMap::bottomLeft.y - 3.889f - 1, 0.01f);
  EXPECT_NEAR(GameMap::screenMapObjectOutSide.y, GameMap::bottomLeft.y - 30, 1e-4f);
}

TEST_F(BattleMapRects, ASixteenByNineViewGivesAnEighteenSquareForBullets) {
  // Set before the camera and the map are made, since the sizes are fixed at construction.
  platform::Screen::setSize(1600, 900);
  camera = makeCamera();
  camera->setOrthographicSize(4.5f);
  GameMap map(camera, "1");
  expectRect(GameMap::screenRect, 16, 9, GameMap::center);
  // The width of 16 plus 1 on each side gives 18, used for both sides. The monster rectangle below
  // is 16 + 10 by 9 + 10.
  expectRect(GameMap::screenBulletOutSide, 18, 18, GameMap::center);
  expectRect(GameMap::screenMonsterOutSide, 26, 19, GameMap::center);
}

using BattleMapTiles = BattleMap;

TEST_F(BattleMapTiles, FourTilesCoverTheScreenSnappedToTheTileGrid) {
  auto map = makeMap(5, 3);
  EXPECT_EQ(map->tileWidth, 2);
  // These are counts of columns and rows, not sizes. One tile of 30.72 is larger than the view in
  // both directions, so two each way cover it wherever it lies across a tile edge.
  EXPECT_EQ(map->tileHeight, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // The name carries the column first, then the row.
      auto* go = platform::GameObject::find("tile:" + std::to_string(i) + std::to_string(j));
      ASSERT_NE(go, nullptr);
      const platform::Vector3 p = go->transform()->position();
      // bottom left (-3.89, -2) lies in tile (-1, -1) of the 30.72 grid
      EXPECT_NEAR(p.x, (-1 + i + 0.5f) * 30.72f, 1e-3f);
      EXPECT_NEAR(p.y, (-1 + j + 0.5f) * 30.72f, 1e-3f);
      EXPECT_EQ(go->transform()->localScale(), (platform::Vector3{3, 3, 1}));
      EXPECT_EQ(go->getComponent<platform::render::SpriteRenderer>()->sprite(), map->sprite1);
    }
  EXPECT_NE(map->sprite1, nullptr);
  // The left edge is now 40 - 8.89 = 31.11, past the first tile boundary at 30.72, so the tiles
  // shift by whole columns.
  camera->transform()->setPosition({40, 3, -10});
  runFrames(1);
  // bottom left 31.11 lies in column 1
  EXPECT_NEAR(map->tile(0, 0)->transform()->position().x, 1.5f * 30.72f, 1e-3f);
}

TEST_F(BattleMapTiles, TheCorridorsAlternationStaysWithTheWorldColumns) {
  cache<platform::Sprite>({GameMap::kCorridorSprite1, GameMap::kCorridorSprite2});
  cache<platform::PrefabAsset>({GameMap::kCorridorTop, GameMap::kCorridorBottom});
  // The row has to be in place before makeMap, because the constructor already chooses the
  // corridor layout of three tiles by one from it.
  auto row = std::make_shared<db_d::map_db>();
  row->bTuShuGuan = true;
  GameManager::mapDb = row;
  auto map = makeMap();
  ASSERT_EQ(map->tileWidth, 3);
  ASSERT_EQ(map->tileHeight, 1);
  // Half of the 10.24 tile size above and below the single row, which stays at y = 0.
  EXPECT_NEAR(map->top->transform()->position().y, 5.12f, 1e-4f);
  EXPECT_NEAR(map->bottom->transform()->position().y, -5.12f, 1e-4f);
  // The positions include a move of exactly one column, 10.24, and a negative one. At 0 the left
  // edge, -8.89, lies in column -1, and at 10.24 it is 1.35 and lies in column 0, so the leftmost
  // visible column changes from odd to even.
  for (float x : {0.0f, 10.24f, 15.0f, 30.0f, -20.0f}) {
    camera->transform()->setPosition({x, 0, -10});
    runFrames(1);
    for (int k = 0; k < 3; ++k) {
      auto* t = map->tile(k, 0);
      // Recovers the column from the tile's centre: 15.36 / 10.24 - 0.5 = 1. Rounding removes the
      // float error that truncation would turn into a wrong column.
      const int column = static_cast<int>(std::lround(t->transform()->position().x / 10.24f - 0.5f));
      // The sprite follows the world column, not the tile's index k; otherwise the pattern would
      // flip each time the row shifts by one. Testing for 0 also works for negative columns, where
      // an odd one gives -1.
      EXPECT_EQ(t->sprite(), column % 2 == 0 ? map->sprite1 : map->sprite2) << "camera " << x << " column " << column;
      EXPECT_EQ(t->transform()->position().y, 0);
    }
  }
  // Without this the alternation check would pass even if both sprites were the same.
  EXPECT_NE(map->sprite1, map->sprite2);
}

TEST_F(BattleMapTiles, AnEmptyChangeLeavesTilesBareAndTheViewGone) {
  auto map = makeMap();
  ASSERT_NE(map->groupNode.get(), nullptr);
  EXPECT_FALSE(map->groupNode->activeSelf()) << "the points are hidden";
  ASSERT_NE(map->tilemap.get(), nullptr);
  EXPECT_GT(map->tilemap->tileCount(), 0);
  EXPECT_TRUE(logs.contains("tileBounds:"));
  map->changeMap("", "");
  // The view's handles have to read as empty after the change, so later code can test them.
  EXPECT_EQ(map->mapNode.get(), nullptr);
  EXPECT_EQ(map->groupNode.get(), nullptr);
  EXPECT_EQ(map->tilemap.get(), nullptr);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(map->tile(i, j)->sprite(), nullptr);
}

TEST_F(BattleMapTiles, AnUnchangedNightFractionTintsOnce) {
  auto map = makeMap();
  map->onMapDayNight(0);
  EXPECT_EQ(map->tile(0, 0)->color(), platform::Color::white()) << "day is where the tint starts";
  map->onMapDayNight(0.5f);
  const platform::Color half = platform::Color::lerp(map->dayColor, map->nightColor, 0.5f);
  EXPECT_EQ(map->tile(1, 1)->color(), half);
  EXPECT_EQ(map->tilemap->color(), half) << "the physics layer too";
  // Painted by hand to make a repeated tint visible: the same fraction must leave this white
  // alone.
  map->tile(1, 1)->setColor(platform::Color::white());
  map->onMapDayNight(0.5f);
  EXPECT_EQ(map->tile(1, 1)->color(), platform::Color::white());
  // Fractions above 1 are clamped, so 3 gives the full night colour and not one beyond it.
  map->onMapDayNight(3);
  EXPECT_EQ(map->tile(1, 1)->color(), map->nightColor);
}

TEST_F(BattleMapTiles, GroupPointsAreCachedAcrossViewsAndAnUnknownOneIsTheCentre) {
  auto map = makeMap();
  EXPECT_EQ(map->findGroupPoint("left"), (platform::Vector2{-12, 0}));
  // This change has a background but no view, so the point can now only come from the cache.
  map->changeMap("Assets/Game/map/bg_1.png", "");
  EXPECT_EQ(map->findGroupPoint("left"), (platform::Vector2{-12, 0}));
  // Moves the centre away from the origin, so the fallback cannot be mistaken for a zero vector.
  // The frame is needed for the static centre to follow.
  camera->transform()->setPosition({2, 1, -10});
  runFrames(1);
  EXPECT_EQ(map->findGroupPoint("right"), (platform::Vector2{2, 1}));
  EXPECT_TRUE(logs.contains(platform::LogLevel::Error, "no group point \"right\""));
  // The fallback is not cached: it depends on the camera, and a stored copy would go stale and
  // also hide the error from later calls.
  EXPECT_EQ(map->pointCache.count("right"), 0u);
}

TEST_F(BattleMapTiles, RandomScreenPointsKeepOffTheEdges) {
  auto map = makeMap(3, 2);
  const Rect r = GameMap::screenRect;
  for (int i = 0; i < 2000; ++i) {
    const platform::Vector2 p = GameMap::getRandomPosInScreen();
    // With the camera at (3, 2) the rectangle starts at (-5.89, -3), so x lies between -4.89 and
    // 9.89 and y between -2 and 5. The inset is 1 at the low edges and 2 at the high ones.
    EXPECT_GE(p.x, r.x + 1);
    EXPECT_GE(p.y, r.y + 1);
    EXPECT_LE(p.x, r.x + r.width - 2 + 1e-4f);
    EXPECT_LE(p.y, r.y + r.height - 2 + 1e-4f);
  }
}

TEST_F(BattleMapTiles, DisposeDestroysWhatTheMapMadeAndEndsItsLoop) {
  auto map = makeMap();
  // The map object itself stays alive here, so only dispose can have removed the tiles and stopped
  // the refresh.
  map->dispose();
  EXPECT_EQ(platform::GameObject::find("tile:00"), nullptr);
  camera->transform()->setPosition({50, 0, -10});
  runFrames(2);
  EXPECT_NEAR(GameMap::center.x, 0, 1e-4f) << "no refresh once the tiles are gone";
}

}  // namespace
