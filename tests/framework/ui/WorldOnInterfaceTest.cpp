// Battle-world helpers of the interface tools: world points through a camera onto the screen and
// interface objects, the pointer's world point, and atlas sprites put on world renderers.
#include <gtest/gtest.h>

#include "framework/ui/Director.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ToolsUI.h"
#include "platform/core/Application.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GRoot.h"
#include "tests/framework/res/ResTestFixture.h"

namespace {

using namespace platform;

// Puts the main camera at (10, 0, -10) on a 1280 x 720 screen, so the world point (10, 0, 0) falls
// on the screen's centre, (640, 360).
class WorldOnInterface : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Screen::setSize(1280, 720);
    GameObject* go = GameObject::create("Camera").get();
    go->setTag(render::Camera::kMainCameraTag);
    go->transform()->setPosition({10, 0, -10});
    cam = go->addComponent<render::Camera>().get();
  }
  render::Camera* cam = nullptr;
};

// The view reaches 5 units up from its centre and 5 * 1280 / 720 = 8.8889 to the side, which makes
// the point used here the top left corner. The resulting z is the distance from the camera: 0 -
// (-10) = 10. A null camera gives the zero vector.
TEST_F(WorldOnInterface, AWorldPointBecomesAScreenPointCountedFromTheTop) {
  Vector3 p = ToolsUI::worldToUIScreenPoint(cam, {10 - 8.8889f, 5, 0});  // the view's top left
  EXPECT_NEAR(p.x, 0, 0.01f);
  EXPECT_NEAR(p.y, 0, 0.01f);
  EXPECT_NEAR(p.z, 10, 1e-4f);
  EXPECT_EQ(ToolsUI::worldToUIScreenPoint(nullptr, {1, 2, 3}), (Vector3{}));
}

TEST_F(WorldOnInterface, AWorldPointLandsOnAnInterfaceObject) {
  ui::GRoot::inst()->setContentScaleFactor(1024, 576);  // scale 1.25 on 1280 x 720
  auto node = std::make_shared<ui::GGraph>();
  node->setSize(100, 50);
  node->setXY(200, 100);
  ui::GRoot::inst()->addChild(node);
  // The camera's centre is the screen's centre: root (512, 288), so (312, 188) on the node.
  Vector3 local = ToolsUI::worldToLocalPoint(node.get(), {10, 0, 0});
  EXPECT_NEAR(local.x, 312, 0.01f);
  EXPECT_NEAR(local.y, 188, 0.01f);
  EXPECT_EQ(local.z, 0);
}

// The reverse of the projection above: the screen's centre, (640, 360), leads back to world (10,
// 0).
TEST_F(WorldOnInterface, ThePointersWorldPointFollowsThePointer) {
  input::Pointer::moveTo({640, 360});
  runFrames(1);
  Vector3 w = ObjExtentions::getMouseWorldPoint(cam);
  EXPECT_NEAR(w.x, 10, 1e-4f);
  EXPECT_NEAR(w.y, 0, 1e-4f);
  EXPECT_EQ(ObjExtentions::getMouseWorldPoint(nullptr), (Vector3{}));
}

// Starts with the atlas not yet cached, which the tests below depend on.
class AtlasSprites : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    build(true);
    startManager();
    GameObject* go = GameObject::create("view").get();
    renderer = go->addComponent<render::SpriteRenderer>().get();
  }
  static constexpr const char* kAtlas = "Assets/Game/res/atlas/ui.spriteatlas";
  render::SpriteRenderer* renderer = nullptr;
};

TEST_F(AtlasSprites, LoadSpriteLoadsTheAtlasAndSetsTheSpriteOnArrival) {
  ObjExtentions::LoadSprite(renderer, kAtlas, "walk_1");
  EXPECT_FALSE(renderer->sprite()) << "answered on a later frame";
  ASSERT_TRUE(testing_support::runFramesUntil([&] { return renderer->sprite() != nullptr; }));
  EXPECT_EQ(renderer->sprite()->name(), "walk_1");
  // Cached now: at once.
  ObjExtentions::LoadSprite(renderer, kAtlas, "walk_0");
  EXPECT_EQ(renderer->sprite()->name(), "walk_0");
}

// The order of the calls matters. The first synchronous call finds no cached atlas and reports
// that instead of loading it. LoadSprite then loads the atlas and misses the sprite, so the last
// synchronous call gets past the atlas check and reports the sprite.
TEST_F(AtlasSprites, MissesAreLoggedWithTheirTexts) {
  ObjExtentions::LoadSpriteSync(renderer, kAtlas, "walk_0");
  EXPECT_TRUE(logs.contains(std::string("LoadSpriteSync:找不到图集[") + kAtlas + "]"));
  ObjExtentions::LoadSprite(renderer, kAtlas, "nope");
  testing_support::runFramesUntil([&] { return logs.contains("LoadSprite:在图集"); });
  EXPECT_TRUE(logs.contains(std::string("LoadSprite:在图集[") + kAtlas + "]中找不到[nope]"));
  EXPECT_FALSE(renderer->sprite());
  ObjExtentions::LoadSpriteSync(renderer, kAtlas, "gone");
  EXPECT_TRUE(logs.contains(std::string("LoadSpriteSync:在图集[") + kAtlas + "]中找不到[gone]"));
}

// The load outlives its target: the atlas must still arrive and be cached, while its callback
// leaves the destroyed renderer alone. The fixture's raw pointer must not be used after the
// destroy.
TEST_F(AtlasSprites, ARendererDestroyedBeforeTheAtlasArrivesIsLeftAlone) {
  ObjExtentions::LoadSprite(renderer, kAtlas, "walk_1");
  GameObject::destroyImmediate(renderer->gameObject());
  EXPECT_TRUE(testing_support::runFramesUntil([] { return ResLoader::isCached<SpriteAtlas>(kAtlas); }));
}

}  // namespace
