// Map 1's ground as the window draws it: its tile cells name the shipped tile atlas, so the ground
// shows tiles of several colours (not one flat colour) and the walls in the bricks' red.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "tests/platform/desktop/DesktopFixture.h"

namespace {

using namespace platform;
using namespace testing_support;

using DesktopDrawMap = DesktopTest;

TEST_F(DesktopDrawMap, MapOnesGroundShowsMoreThanOneColourOfTile) {
  compose::registerComponentTypes();
  auto bundle = AssetBundle::loadFromFolder(
      "map", (sourceDir() / "assets").string(),
      {"Assets/Game/map/map_1.prefab", "Assets/Game/map/map_1_tiles.spriteatlas", "Assets/Game/map/map_1_tiles.png"});
  ASSERT_TRUE(bundle);
  auto prefab = bundle->loadAsset<PrefabAsset>("Assets/Game/map/map_1.prefab");
  ASSERT_TRUE(prefab);
  ASSERT_TRUE(instantiate(*prefab));
  GameObject* c = GameObject::create("Camera").get();
  c->transform()->setPosition({-6, 3, -10});  // over the walls at (-9 .. -7, 4 .. 5)
  auto* camera = c->addComponent<render::Camera>().get();
  camera->setOrthographicSize(5);
  camera->setBackgroundColor(Color{1, 0, 1, 1});
  runFrames(1);
  Shot s = shot();
  // One sample per 64 x 64 tile on screen (72 px a unit at size 5): the middle of each cell.
  std::set<int> colours;
  int background = 0;
  for (int y = 36; y < 720; y += 72)
    for (int x = 36; x < 1280; x += 72) {
      Pixel p = s.at(x, y);
      if (near(p, pixelOf("#ff00ff"), 8)) ++background;
      colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
    }
  EXPECT_EQ(background, 0) << "the ground covers the view";
  EXPECT_GE(colours.size(), 3u) << "floor tiles of more than one colour, and walls";
  // The walls' cells cover x 424 .. 640, y 144 .. 288 on screen.
  SDL_Rect brick = s.inkBox(424, 144, 640, 288, [](Pixel p) { return p.r > p.g + 40 && p.r > p.b + 40; });
  EXPECT_GT(brick.w, 150) << "the walls show their bricks";
  EXPECT_TRUE(logs.lines().empty() || std::none_of(logs.lines().begin(), logs.lines().end(), [](const auto& l) {
    return l.text.find("is not loaded") != std::string::npos;
  }));
}

}  // namespace
