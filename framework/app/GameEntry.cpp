/*
 * Connects the loading code to the resource loader, creates and destroys the entry object, and
 * keeps the reason a start failed. TaskManager and CfgLoader receive their load functions from
 * installLoaders, so it has to run before either of them loads through these. Failure state sits
 * in one static State: a throwing step leaves its text through noteStepError, and a later fail
 * joins that text to its own message.
 */
#include "framework/app/GameEntry.h"

#include <filesystem>

#include "framework/app/Main.h"
#include "framework/app/TaskManager.h"
#include "framework/data/CfgLoader.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {
// A set failure means the start has ended; stepError alone does not, it waits to be added to a
// failure.
struct State {
  std::optional<std::string> failure;
  std::optional<std::string> stepError;
};
State& st() {
  static State s;
  return s;
}
const int kResetHook = platform::registerResetHook("GameEntry", [] { GameEntry::resetForTests(); });
}  // namespace

void GameEntry::setContentDir(const std::string& dir) {
  namespace fs = std::filesystem;
  platform::Application::setStreamingAssetsPath((fs::path(dir) / "StreamingAssets").string());
  platform::Resources::setRoot((fs::path(dir) / "Resources").string());
}

void GameEntry::installLoaders() {
  (void)kResetHook;
  TaskManager::ResBackend b;
  b.isCached = [](const std::string& url) { return ResLoader::OBJECT_CACHE.count(ResLoader::getObjectCacheKey(url, "")) > 0; };
  // The task knows a resource by its kind, a run-time value, so the switch picks the asset type
  // that the template needs at compile time.
  b.preLoadAssets = [](const std::string& url, TaskManager::ResKind kind, std::function<void()> done) {
    switch (kind) {
      case TaskManager::ResKind::Text: ResLoader::preLoadAssets<platform::TextAsset>(url, std::move(done)); break;
      case TaskManager::ResKind::Prefab: ResLoader::preLoadAssets<platform::PrefabAsset>(url, std::move(done)); break;
      case TaskManager::ResKind::Sprite: ResLoader::preLoadAssets<platform::Sprite>(url, std::move(done)); break;
      case TaskManager::ResKind::Material: ResLoader::preLoadAssets<platform::Material>(url, std::move(done)); break;
    }
  };
  b.loadFuiPackageAsync = [](const std::string& key, TaskManager::SuccessCallback done) {
    ResLoader::loadFuiPackageAsync(key, std::move(done));
  };
  b.preLoadSceneAsync = [](const std::string& url, std::function<void()> done) {
    ResLoader::preLoadSceneAsync(url, std::move(done));
  };
  TaskManager::setResBackend(std::move(b));
  TaskManager::setMemoryCollector([] { ResLoader::unloadUnusedAssets(); });
  // A text that does not load reaches the configuration loader as nullopt, which keeps it apart
  // from a file that is present but empty.
  CfgLoader::setSource(
      [](const std::string& path, std::function<void(std::optional<std::string>)> done) {
        ResLoader::loadRes<platform::TextAsset>(path, [done](std::shared_ptr<platform::TextAsset> t) {
          if (t)
            done(t->text());
          else
            done(std::nullopt);
        });
      },
      [](const std::string& path) { ResLoader::unloadRes(path); });
}

void GameEntry::createEntryObject() {
  if (platform::GameObject::find(Main::kEntryObjectName)) return;
  auto go = platform::GameObject::create(Main::kEntryObjectName);
  go->addComponent<Main>();
}

void GameEntry::shutdown() {
  if (auto* go = platform::GameObject::find(Main::kEntryObjectName)) platform::GameObject::destroyImmediate(go);
}

void GameEntry::fail(const std::string& error) {
  if (st().failure) return;
  std::string text = error;
  // For example, "the start-up task failed" after a noted step error "start-up step initManager
  // failed: x" becomes "the start-up task failed (start-up step initManager failed: x)". A step
  // error noted after this point is not added.
  if (st().stepError) text += " (" + *st().stepError + ")";
  st().failure = text;
  platform::log::error("start-up stopped: " + text);
}

const std::optional<std::string>& GameEntry::failure() { return st().failure; }

void GameEntry::noteStepError(const std::string& error) {
  if (!st().stepError) st().stepError = error;
}

std::string GameEntry::openScreensText() {
  std::string out;
  for (int layer = 0; layer < Director::kLayerCount; ++layer) {
    // Two built screens on layer 0 give "layer 0: urlA, urlB"; a layer without one adds no line.
    std::string line;
    // A screen still building, or whose build failed, sits in the stack but is not open.
    for (const auto& panel : Director::stack(layer))
      if (panel && panel->isLoaded()) line += (line.empty() ? " " : ", ") + panel->getSourceName();
    if (!line.empty()) out += "layer " + std::to_string(layer) + ":" + line + "\n";
  }
  return out.empty() ? "no open screens\n" : out;
}

void GameEntry::resetForTests() { st() = State{}; }
