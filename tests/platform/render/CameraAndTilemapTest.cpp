// The orthographic camera's conversions, the tile map's cells, screen captures and visibility.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"

namespace {

using namespace platform;
using namespace platform::render;

class CameraAndTilemap : public testing_support::GameTest {
 protected:
  // The tag goes on before the component, and Camera::main() finds the camera with no frame run in
  // between. The scene keeps the object alive, so the raw pointer outlives the handles dropped
  // here.
  Camera* makeCamera(Vector3 at) {
    GameObject* go = GameObject::create("Camera").get();
    go->setTag(Camera::kMainCameraTag);
    go->transform()->setPosition(at);
    return go->addComponent<Camera>().get();
  }
};

TEST_F(CameraAndTilemap, SizeFiveOnA1280By720ScreenShowsSeventeenPointSevenEightByTen) {
  // The default size of 5 is half the view height, so the view is 10 units high and 10 x 1280 /
  // 720 = 17.78 wide.
  Screen::setSize(1280, 720);
  Camera* cam = makeCamera({3, -2, -10});
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_NEAR(cam->viewSize().x, 17.78f, 0.01f);
  EXPECT_FLOAT_EQ(cam->viewSize().y, 10);
  // Pixel (0, 0) is the bottom left corner, half a view from the camera: 3 - 8.889 = -5.889 and -2
  // - 5 = -7. The depth of 10 is added to the camera's z of -10, giving 0.
  Vector3 corner = cam->screenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(corner.x, 3 - 8.889f, 1e-3f);
  EXPECT_NEAR(corner.y, -2 - 5, 1e-4f);
  EXPECT_NEAR(corner.z, 0, 1e-4f) << "z is the distance in front of the camera";
  Vector3 centre = cam->screenToWorldPoint({640, 360, 0});
  EXPECT_NEAR(centre.x, 3, 1e-4f);
  EXPECT_NEAR(centre.y, -2, 1e-4f);
  // And back.
  for (Vector3 w : {Vector3{0, 0, 0}, Vector3{-4.5f, 1.25f, 0}, Vector3{11, 2.5f, 0}}) {
    // The depth comes back in s.z and has to be passed on for the return trip. These points lie on
    // z = 0, 10 in front of the camera.
    Vector3 s = cam->worldToScreenPoint(w);
    Vector3 back = cam->screenToWorldPoint({s.x, s.y, s.z});
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
  }
  // In an orthographic view the rays are parallel: the pixel moves the origin, while the direction
  // stays the camera's forward.
  Ray ray = cam->screenPointToRay({640, 360, 0});
  EXPECT_NEAR(ray.origin.x, 3, 1e-4f);
  EXPECT_EQ(ray.direction, (Vector3{0, 0, 1}));
  // Half the size gives a view 5 high and 8.889 wide, and worldRect shows it without a frame being
  // run.
  cam->setOrthographicSize(2.5f);
  EXPECT_NEAR(cam->worldRect().width, 8.889f, 1e-3f);
}

TEST_F(CameraAndTilemap, WorldAndCellRoundTrip) {
  GameObject* go = GameObject::create("map").get();
  go->transform()->setPosition({-3, 2, 0});
  go->transform()->setLocalScale({2, 2, 1});
  auto map = go->addComponent<Tilemap>();
  map->setCellSize({0.5f, 0.5f});  // world cells of 1
  // Negative cells are included because rounding towards zero would go wrong only on that side of
  // the origin.
  for (Vector3Int cell : {Vector3Int{0, 0, 0}, Vector3Int{-4, 7, 0}, Vector3Int{12, -3, 0}}) {
    Vector3 centre = map->getCellCenterWorld(cell);
    EXPECT_EQ(map->worldToCell(centre), cell);
    EXPECT_EQ(map->worldToCell(map->cellToWorld(cell)), cell) << "the corner belongs to its cell";
  }
  // One world cell along each axis from the map's position (-3, 2) gives (-2, 3). A centre lies
  // half a cell further than its corner, hence (-2.5, 2.5) for cell 0.
  EXPECT_EQ(map->cellToWorld({1, 1, 0}), (Vector3{-2, 3, 0}));
  EXPECT_EQ(map->getCellCenterWorld({0, 0, 0}), (Vector3{-2.5f, 2.5f, 0}));
  // The point is 0.01 left of and below the origin, so it must round down to cell -1; truncation
  // would put it in cell 0.
  EXPECT_EQ(map->worldToCell({-3.01f, 1.99f, 0}), (Vector3Int{-1, -1, 0}));
}

TEST_F(CameraAndTilemap, CompressedBoundsHoldOnlyTheUsedCells) {
  GameObject* go = GameObject::create("map").get();
  auto map = go->addComponent<Tilemap>();
  map->setTile({-5, -5, 0});
  map->setTile({2, 3, 0});
  map->setTile({8, 1, 0});
  // The second triple is a size, counting both end cells: 8 - (-5) + 1 = 14 across and 3 - (-5) +
  // 1 = 9 up.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-5, -5, 0}, {14, 9, 1}}));
  map->removeTile({-5, -5, 0});
  EXPECT_FALSE(map->hasTile({-5, -5, 0}));
  EXPECT_EQ(map->cellBounds().xMin(), -5) << "the bounds keep their size until compressed";
  map->compressBounds();
  // Cells (2, 3) and (8, 1) remain, so the corner takes the lowest x and y from different tiles,
  // and the size is 7 by 3.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{2, 1, 0}, {7, 3, 1}}));
  map->clearAllTiles();
  map->compressBounds();
  // With no tiles left, width and height fall to 0 but the depth stays 1.
  EXPECT_EQ(map->cellBounds().size, (Vector3Int{0, 0, 1}));
}

TEST_F(CameraAndTilemap, ACaptureAtTheEndOfTheFrameHasTheScreenSize) {
  Screen::setSize(1280, 720);
  makeCamera({0, 0, -10});
  std::shared_ptr<Texture2D> shot;
  // The callback only runs inside runFrames, so shot is still null until then. It is captured by
  // reference and must outlive that frame.
  Frame::atEndOfFrame([&] { shot = ScreenCapture::captureScreenshotAsTexture(); });
  runFrames(1);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 1280);
  EXPECT_EQ(shot->height(), 720);
  EXPECT_EQ(NullRenderBackend::defaultBackend().captures(), 1);
}

TEST_F(CameraAndTilemap, LeavingTheCameraRectangleReportsInvisibleOnce) {
  Screen::setSize(1280, 720);
  makeCamera({0, 0, -10});
  // Sits on the same object as the renderer and logs each visibility message in order, so a
  // repeated message shows up as an extra entry.
  struct Watch : Component {
    std::vector<bool> seen;
    void onBecameVisible() override { seen.push_back(true); }
    void onBecameInvisible() override { seen.push_back(false); }
  };
  GameObject* go = GameObject::create("thing").get();
  auto sprite = go->addComponent<SpriteRenderer>();
  sprite->setSprite(std::make_shared<Sprite>("s", "", nullptr, Rect{0, 0, 100, 100}));  // 1 x 1
  auto watch = go->addComponent<Watch>();
  // The second frame finds the sprite still in view and must add nothing: only a change is
  // reported.
  runFrames(2);
  EXPECT_EQ(watch->seen, (std::vector<bool>{true}));
  EXPECT_TRUE(sprite->isVisible());
  go->transform()->setPosition({9.3f, 0, 0});  // the half-unit edge still meets x = 8.89
  runFrames(1);
  // The sprite's left edge is at 9.3 - 0.5 = 8.8, inside the view's 8.889, so overlap decides and
  // not the centre.
  EXPECT_EQ(watch->seen.size(), 1u);
  go->transform()->setPosition({20, 0, 0});
  runFrames(3);
  EXPECT_EQ(watch->seen, (std::vector<bool>{true, false}));
  // Disabled before it is moved back, so no frame sees it enabled inside the view.
  sprite->setEnabled(false);
  go->transform()->setPosition({0, 0, 0});
  runFrames(2);
  EXPECT_EQ(watch->seen.size(), 2u) << "a disabled renderer is never seen";
  // Enabling is enough to count as coming into view; the sprite already stands at the origin.
  sprite->setEnabled(true);
  runFrames(1);
  EXPECT_EQ(watch->seen, (std::vector<bool>{true, false, true}));
}

// A handler that adds or destroys components of its object leaves the delivery under way as it
// was, less the destroyed: the added one is told from the next change on.
TEST_F(CameraAndTilemap, ComponentsAddedOrDestroyedByAVisibilityHandlerWaitForTheNextChange) {
  Screen::setSize(1280, 720);
  makeCamera({0, 0, -10});
  std::vector<std::string> told;
  struct Watch : Component {
    Watch(std::vector<std::string>* t, std::string n) : told(t), name(std::move(n)) {}
    std::vector<std::string>* told;
    std::string name;
    void onBecameVisible() override { told->push_back(name + "+"); }
    void onBecameInvisible() override { told->push_back(name + "-"); }
  };
  struct Changer : Watch {
    using Watch::Watch;
    Component* doomed = nullptr;
    void onBecameVisible() override {
      // The base call logs first, so "changer+" is written before the component list changes in
      // the middle of the delivery.
      Watch::onBecameVisible();
      gameObject()->addComponent<Watch>(told, "added");
      GameObject::destroy(doomed);
    }
  };
  GameObject* go = GameObject::create("thing").get();
  auto sprite = go->addComponent<SpriteRenderer>();
  sprite->setSprite(std::make_shared<Sprite>("s", "", nullptr, Rect{0, 0, 100, 100}));
  auto changer = go->addComponent<Changer>(&told, "changer");
  // Added between the changer and "kept", so it is destroyed just before its own turn would come.
  changer->doomed = go->addComponent<Watch>(&told, "doomed").get();
  go->addComponent<Watch>(&told, "kept");
  runFrames(1);
  // "doomed" is skipped because it was destroyed before its turn, "kept" after it is still
  // reached, and "added" is not told of a change that began before it existed.
  EXPECT_EQ(told, (std::vector<std::string>{"changer+", "kept+"}));
  told.clear();
  go->transform()->setPosition({20, 0, 0});
  runFrames(1);
  // "added" hears that the sprite has left although it was never told that it came into view.
  EXPECT_EQ(told, (std::vector<std::string>{"changer-", "kept-", "added-"}));
}

}  // namespace
