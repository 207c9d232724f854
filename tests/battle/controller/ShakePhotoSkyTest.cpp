// Camera shake, the screen photo and the sky box.
#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/ComponentFields.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "tests/support/BattleFixture.h"

namespace {

class ShakePhotoSky : public testing_support::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    install();
    platform::ui::GRoot::inst()->setContentScaleFactor(1024, 576);
    Director::init();
    GameManager::setMapId("1");
    GameManager::create();
    camera = makeCamera();
    // Inst exists only after create. The test's own camera is handed over here because shake takes
    // no camera and moves this transform.
    GameManager::Inst->gameCameraTran = platform::Ptr<platform::Transform>::from(camera->transform());
  }
  platform::render::Camera* camera = nullptr;
};

TEST_F(ShakePhotoSky, EveryShakeStartsFromTheRestPositionAndEndsThere) {
  auto* t = camera->transform();
  // Starting away from zero makes the reset visible: shake must put the camera at rest within the
  // call, before a frame runs.
  t->setLocalPosition({1, 1, 0});
  GameManager::Inst->shake(0.5f, 0.3f, 20);
  EXPECT_EQ(t->localPosition(), platform::Vector3::zero());
  runFrames(5);
  EXPECT_NE(t->localPosition(), platform::Vector3::zero());
  // The second shake begins while the camera is displaced. If it took that place as its rest
  // position, repeated shakes would leave the camera shifted for good.
  GameManager::Inst->shake(0.5f, 0.3f, 20);
  EXPECT_EQ(t->localPosition(), platform::Vector3::zero());
  runFrames(3);
  EXPECT_NE(t->localPosition(), platform::Vector3::zero());
  runSeconds(1);
  EXPECT_EQ(t->localPosition(), platform::Vector3::zero());
}

TEST_F(ShakePhotoSky, APhotoWithoutACallbackIsTakenAfterDrawingAndFlashes) {
  auto& backend = platform::render::NullRenderBackend::defaultBackend();
  // Captures and layer children are compared with their counts beforehand, so earlier use of the
  // backend or the layer does not matter.
  const int before = backend.captures();
  const int layerChildren = Director::getLayer(PANEL_LAYER::TOP)->numChildren();
  GameManager::Inst->takePhoto(nullptr);
  EXPECT_EQ(backend.captures(), before) << "not before the frame is drawn";
  runFrames(1);
  EXPECT_EQ(backend.captures(), before + 1);
  EXPECT_EQ(Director::getLayer(PANEL_LAYER::TOP)->numChildren(), layerChildren + 1) << "the flash";

  std::shared_ptr<platform::Texture2D> picture;
  GameManager::Inst->takePhoto([&](std::shared_ptr<platform::Texture2D> p) { picture = std::move(p); });
  runFrames(1);
  ASSERT_NE(picture, nullptr);
  // The width is 1280, not the 1024 given to the UI root in SetUp, so the picture does not follow
  // the UI's design size.
  EXPECT_EQ(picture->width(), 1280);
}

TEST_F(ShakePhotoSky, TheFirstSkyBoxHasTheLightBlueFog) {
  // The index must be fixed before skyBoxRes is called, since both the material's path and the
  // cache key are derived from it.
  GameManager::skyBoxIndex = 0;
  auto material = std::make_shared<platform::Material>("skybox01", GameManager::skyBoxRes());
  ResObject entry;
  entry.obj = material;
  // With the entry cached under this key, initSkyBoy finds this very material, which lets the
  // check below compare pointers.
  ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(GameManager::skyBoxRes(), "")] = entry;
  GameManager::Inst->initSkyBoy();
  const auto& settings = platform::render::RenderSettings::current();
  EXPECT_EQ(settings.skybox, material);
  platform::Color fog;
  ASSERT_TRUE(platform::fields::parseHtmlColor("#C0DCFF", fog));
  EXPECT_EQ(settings.fogColor, fog);
}

}  // namespace
