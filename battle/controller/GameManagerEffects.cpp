// Camera shake, the screen photo for the result screen and the sky box.
#include <fmt/format.h>

#include "battle/controller/GameManager.h"
#include "framework/core/QFMath.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/mgrAlert.h"
#include "platform/assets/Asset.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/tween/TransformTweens.h"

namespace {
// Starts camera shakes, takes a screen picture for a callback and applies one of four sky boxes
// with a matching fog colour. The shakes share one tween, so a new one replaces the last. For the
// sky, randomSkyBox only moves skyBoxIndex; nothing changes on screen until initSkyBoy loads the
// material that skyBoxRes names.
constexpr const char* kSkyBoxPath = "Assets/Artist/model/skybox/skybox0{0}.mat";
constexpr float kShakeRandomness = 90;
// Fog colours of the four sky boxes; any other index is grey.
constexpr const char* kFogColors[] = {"#C0DCFF", "#708BFF", "#FFB961", "#DB8FFB"};
constexpr platform::Color kOtherFog{0.8f, 0.8f, 0.8f, 1};

platform::tween::Tween& shakeTween() {
  static platform::tween::Tween tween;
  return tween;
}

// The callback is taken by value so that it lives in the coroutine while it waits. The capture
// comes before the flash, which keeps the flash out of the picture.
platform::Routine photoRoutine(std::function<void(std::shared_ptr<platform::Texture2D>)> callback) {
  co_await platform::WaitForEndOfFrame{};
  auto picture = platform::render::ScreenCapture::captureScreenshotAsTexture();
  mgrAlert::playPhotoFlash();
  if (callback) callback(picture);
}
}  // namespace

void GameManager::shake(float time, float str, int count) {
  auto* t = gameCameraTran.get();
  if (!t) return;
  // Every shake starts from the camera's rest position.
  shakeTween().kill();
  // The killed shake can leave the camera off centre, and the new one would then shake around that
  // offset.
  t->setLocalPosition(platform::Vector3::zero());
  shakeTween() = platform::tween::shakePosition(t, time, str, count, kShakeRandomness, false, true);
}

void GameManager::takePhoto(std::function<void(std::shared_ptr<platform::Texture2D>)> callback) {
  startRoutine(photoRoutine(std::move(callback)));
}

// A step of 1 or 2 modulo 4 can't land on the current index, so the sky box changes on each call;
// 3 plus 2 gives 1.
void GameManager::randomSkyBox() { skyBoxIndex = (skyBoxIndex + QFMath::random(1, 2)) % 4; }

std::string GameManager::skyBoxRes() { return fmt::format(kSkyBoxPath, skyBoxIndex + 1); }

void GameManager::initSkyBoy() {
  const int index = skyBoxIndex;
  // The index is captured by value so the fog matches the requested material even if skyBoxIndex
  // moves before the load ends. A failed load leaves sky and fog untouched.
  ResLoader::loadRes<platform::Material>(skyBoxRes(), [index](std::shared_ptr<platform::Material> material) {
    if (!material) return;
    auto& settings = platform::render::RenderSettings::current();
    settings.skybox = material;
    platform::Color fog = kOtherFog;
    if (index >= 0 && index < 4) platform::fields::parseHtmlColor(kFogColors[index], fog);
    settings.fogColor = fog;
  });
}
