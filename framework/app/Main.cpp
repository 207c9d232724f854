/*
 * Drives the start as a chain in which each link starts the next: start, checkOrientation,
 * startLater, startGame, loadFont, enterScene, and then the Director with the splash scene. Delays
 * are routines and loads report through callbacks, so the chain waits without blocking the frame.
 * A missing font or language package is logged and passed over, while a failed bundle
 * initialisation ends the start through GameEntry::fail. Inst and isInited are static, so one
 * component runs the start and a later one leaves it alone.
 */
#include "framework/app/Main.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/app/GameEntry.h"
#include "framework/app/SceneSplash.h"
#include "framework/app/StartupSeams.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/FileRecord.h"
#include "framework/data/GConst.h"
#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "framework/ui/PanelLoading.h"
#include "platform/assets/Asset.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/UIPackage.h"

namespace {
const int kResetHook = platform::registerResetHook("Main", [] { Main::resetForTests(); });

// Both parameters are taken by value, so the coroutine holds its own copies while it is suspended;
// a reference to the caller's temporary would dangle after the wait.
platform::Routine waitThen(float seconds, std::function<void()> then) {
  co_await platform::WaitForSeconds{seconds};
  then();
}
}  // namespace

void Main::start() {
  (void)kResetHook;
  if (isInited) return;
  isInited = true;
  Inst = this;
  // The scene loads later in the start would otherwise destroy this object and the managers on it.
  platform::GameObject::dontDestroyOnLoad(gameObject());
  // Installed before the chain can reach the splash scene, whose tasks and configuration load
  // through these functions.
  GameEntry::installLoaders();

  if (StartupSeams::initSdkBridge)
    StartupSeams::initSdkBridge();
  else
    StartupSeams::missing("the SDK bridge");
  if (StartupSeams::addSdkFacade)
    StartupSeams::addSdkFacade(*gameObject());
  else
    StartupSeams::missing("the channel facade mgrSdk");
  if (StartupSeams::getBaseChannelInfo) StartupSeams::getBaseChannelInfo();
  platform::log::info(fmt::format("time:{}", platform::Time::time()));
  AssetBundleManager::create(*gameObject());
  // Without the manifest or the build record nothing can load: the start stops with the reason
  // instead of waiting for ever.
  std::string failure;
  if (!AssetBundleManager::Initialize(AppConst::PublishAssetDirName, [this] { checkOrientation(); }, &failure))
    GameEntry::fail(failure);
}

void Main::checkOrientation() {
  // Polls every 0.1 s of game time, without limit, until the screen is landscape.
  startRoutine(waitThen(0.1f, [this] {
    auto o = platform::Screen::orientation();
    if (o == platform::ScreenOrientation::LandscapeLeft || o == platform::ScreenOrientation::LandscapeRight)
      startLater(0.5f);
    else
      checkOrientation();
  }));
}

void Main::startLater(float time) {
  startRoutine(waitThen(time, [this] { startGame(); }));
}

void Main::startGame() {
  platform::log::info("------------------ startGame ------------------");
  if (StartupSeams::stageStart) StartupSeams::stageStart("100", "0");
  platform::ui::GRoot::inst()->setContentScaleFactor(GConst::designWidth, GConst::designHeight,
                                                    platform::ui::ScreenMatchMode::MatchWidthOrHeight);
  Director::init();
  if (StartupSeams::registerWidgets)
    StartupSeams::registerWidgets();
  else
    StartupSeams::missing("the widget registration");
  loadFont();
}

void Main::loadFont() {
  // The load can finish after this component is gone, so the callback holds a Ptr and tests it
  // instead of using this.
  auto self = platform::Ptr<Main>::from(this);
  ResLoader::loadRes<platform::Font>(kFontPath, [self](std::shared_ptr<platform::Font> font) {
    if (!self) return;
    if (font) {
      platform::ui::FontManager::registerFont(kFontName, font);
      platform::ui::UIConfig::defaultFont = kFontName;
    } else {
      // Texts still show in the built-in font; the start goes on.
      platform::log::error(fmt::format("default font {} did not load", kFontPath));
    }
    self->enterScene();
  });
}

std::string Main::languagePackage() {
  switch (mgrLanguage::language) {
    // Every language other than FanTi and English gets the zhcn package.
    case Language::FanTi: return kLangZhtw;
    case Language::English: return kLangEn;
    default: return kLangZhcn;
  }
}

void Main::enterScene() {
  std::optional<std::string> code;
  if (StartupSeams::channelLanguage) code = StartupSeams::channelLanguage();
  // Set before languagePackage() is called below, because that reads mgrLanguage::language.
  // Without the seam the code is nullopt and the choice is left to setLanguage.
  mgrLanguage::setLanguage(code);
  auto self = platform::Ptr<Main>::from(this);
  ResLoader::loadFuiPackageAsync(languagePackage(), [self](bool ok) {
    if (!ok) platform::log::warning("language package " + languagePackage() + " did not load");
    if (!self) return;
    Director::runScene<SceneSplash, PanelLoadingFirst>();
  });
}

void Main::update(float) {
  QFEventDispatcher::Update();
  updateFps();
}

void Main::updateFps() {
  _loop += 1;
  float now = platform::Time::unscaledTime();
  float elapsed = now - _time;
  // Averages over windows of at least half a second: 30 updates in 0.5 s give 60. Unscaled time
  // keeps the figure right when game time is paused or slowed.
  if (elapsed >= 0.5f) {
    fps = static_cast<int>(std::lround(_loop / elapsed));
    _loop = 0;
    _time = now;
  }
}

void Main::onDestroy() {
  // A second Main never took over Inst, so its end must neither flush the record nor clear the
  // pointer.
  if (Inst != this) return;
  // The last seconds of progress survive a normal exit.
  FileRecord::flushPending();
  Inst = nullptr;
}

void Main::resetForTests() {
  Inst = nullptr;
  isInited = false;
  fps = 0;
}
