/*
 * Loads assets, UI packages and scenes through AssetBundleManager and keeps each loaded asset in a
 * cache keyed by path and asset name. A request is answered from the cache, joins a load already
 * running for the same key, or starts one; onLoadPrefab then fills the cache and answers the
 * waiting callbacks. UI packages and their textures take the same path, while scenes go straight
 * to the manager and are not cached. The cache and the waiting lists are static and unlocked, so
 * calls must not overlap across threads. The manager has to be created before the first load.
 */
#include "framework/res/ResLoader.h"

#include <fmt/format.h>

#include "platform/assets/BundleLayout.h"
#include "platform/assets/Resources.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/PackageDescription.h"

using platform::Asset;
using platform::AssetKind;

namespace {
constexpr const char* kNoCallback = "onLoadPrefab: No Loaded Callback Exists, Mark Destroyable Object ! {0}";
constexpr const char* kUnloadWhileLoading = "unloadRes 资源正在加载中:{0} 无法卸载";
constexpr const char* kUnknownResType = "loadFguiResAsync: 未知资源类型";
constexpr const char* kFuiSuffix = "_fui.bytes";

// The constant exists for its initialiser, which registers the hook during static initialisation.
const int kResetHook = platform::registerResetHook("res.ResLoader", [] { ResLoader::resetForTests(); });
}  // namespace

std::map<std::string, ResObject> ResLoader::OBJECT_CACHE;
std::map<std::string, std::vector<ResLoader::LoadedCallback>> ResLoader::loadingRequestCallbackList;

std::string ResLoader::getAssetNameByKey(const std::string& key) { return platform::bundles::fileStem(key); }

// An empty assetName falls back to the name derived from the key, so both spellings reach the same
// entry. Key "ui/a.png" with name "b" gives "ui/a.png|b".
std::string ResLoader::getObjectCacheKey(const std::string& key, const std::string& assetName) {
  return fmt::format("{0}|{1}", key, assetName.empty() ? getAssetNameByKey(key) : assetName);
}

// A bundle for the whole folder wins if the manager knows one; otherwise, or with no manager yet,
// the file's own bundle name is used.
std::string ResLoader::getAssetBundleNameByKey(const std::string& key) {
  std::string folder = platform::bundles::folderBundleName(key);
  if (AssetBundleManager::Inst && AssetBundleManager::Inst->IsAssetsBundleNameExists(folder)) return folder;
  return platform::bundles::fileBundleName(key);
}

void ResLoader::loadResAs(const std::string& key, const std::string& assetName, AssetKind kind,
                          LoadedCallback onLoaded) {
  std::string name = assetName.empty() ? getAssetNameByKey(key) : assetName;
  std::string cacheKey = getObjectCacheKey(key, name);
  if (auto it = OBJECT_CACHE.find(cacheKey); it != OBJECT_CACHE.end()) {
    ++it->second.referencedCount;
    it->second.lastLoadTime = platform::Time::unscaledTime();
    // On a hit the callback runs inside this call; on a miss it runs later, so callers must cope
    // with both.
    if (onLoaded) onLoaded(it->second.obj);
    return;
  }
  if (auto it = loadingRequestCallbackList.find(cacheKey); it != loadingRequestCallbackList.end()) {
    it->second.push_back(std::move(onLoaded));
    return;
  }
  // Registered before the load starts: onLoadPrefab looks the list up by this key, and later
  // requests see that a load is running.
  loadingRequestCallbackList[cacheKey].push_back(std::move(onLoaded));
  std::string bundle = getAssetBundleNameByKey(key);
  auto done = [bundle, cacheKey](std::shared_ptr<Asset> obj) { onLoadPrefab(bundle, cacheKey, std::move(obj)); };
  if (!AssetBundleManager::Inst) {
    platform::log::error("ResLoader: the AssetBundleManager is not created; " + key + " answers null");
    // Posted rather than called here, so a failed request also goes through onLoadPrefab after
    // this function has returned.
    platform::Frame::postToMainThread([done] { done(nullptr); });
    return;
  }
  AssetBundleManager::Inst->LoadAsyncPrefab(bundle, name, kind, done);
}

// Never starts a load. A hit counts as one more reference, just as in loadResAs.
std::shared_ptr<Asset> ResLoader::getCacheObject(const std::string& key, const std::string& assetName) {
  auto it = OBJECT_CACHE.find(getObjectCacheKey(key, assetName));
  if (it == OBJECT_CACHE.end()) return nullptr;
  ++it->second.referencedCount;
  it->second.lastLoadTime = platform::Time::unscaledTime();
  return it->second.obj;
}

void ResLoader::onLoadPrefab(const std::string& bundleName, const std::string& cacheKey, std::shared_ptr<Asset> obj) {
  ResObject& entry = OBJECT_CACHE[cacheKey];
  // A null obj is stored too, so later requests for the key get null at once until unloadRes or a
  // reset removes the entry.
  entry = ResObject{bundleName, obj, 0, 0};
  auto it = loadingRequestCallbackList.find(cacheKey);
  if (it == loadingRequestCallbackList.end()) {
    platform::log::warning(fmt::format(kNoCallback, cacheKey));
    return;
  }
  // Taken out first: the list goes whatever the callbacks do, so the asset stays unloadable.
  auto callbacks = std::move(it->second);
  loadingRequestCallbackList.erase(it);
  // One reference per waiting request, null callbacks included: three requests made during the
  // load give 3. It is set before the callbacks run, as they may request or unload this same key.
  entry.referencedCount = static_cast<int>(callbacks.size());
  entry.lastLoadTime = platform::Time::unscaledTime();
  for (auto& cb : callbacks) {
    // Caught per callback, so one that throws does not keep the rest from their answer.
    try {
      if (cb) cb(obj);
    } catch (const std::exception& e) {
      platform::log::exception(e);
    }
  }
}

void ResLoader::loadFuiPackageAsync(const std::string& path, std::function<void(bool)> onLoaded) {
  // For path "ui/Main" the description is loaded from "ui/Main_fui.bytes", while the bare path
  // goes to addPackage.
  loadRes<platform::TextAsset>(path + kFuiSuffix, [path, onLoaded](std::shared_ptr<platform::TextAsset> text) {
    if (!text) {
      if (onLoaded) onLoaded(false);
      return;
    }
    // The opener waits for this answer (a loading screen, the start-up): it must come whatever
    // the description holds.
    std::shared_ptr<platform::ui::PackageRegistry::Package> pkg;
    try {
      pkg = platform::ui::PackageRegistry::addPackage(text->bytes(), path, &ResLoader::loadFguiResTask);
    } catch (const std::exception& e) {
      platform::log::error("ResLoader: UI package " + path + " could not be added: " + e.what());
    }
    // Covers both an exception above and a null result from addPackage.
    if (!pkg) {
      if (onLoaded) onLoaded(false);
      return;
    }
    platform::ui::PackageRegistry::loadAllAssets(pkg, [onLoaded] {
      if (onLoaded) onLoaded(true);
    });
  });
}

// Handed to addPackage as the loader for the package's own assets. Textures go through loadRes and
// so are cached and counted; other kinds are answered with null at once, so that the package is
// not left waiting.
void ResLoader::loadFguiResTask(const std::string& name, const std::string& extension, AssetKind type,
                                std::function<void(std::shared_ptr<Asset>)> onLoaded) {
  if (type == AssetKind::Texture) {
    loadRes<platform::Texture2D>(name + extension, [onLoaded](std::shared_ptr<platform::Texture2D> t) {
      if (onLoaded) onLoaded(t);
    });
    return;
  }
  platform::log::error(std::string(kUnknownResType) + platform::assetKindName(type));
  if (onLoaded) onLoaded(nullptr);
}

void ResLoader::loadSceneAsync(const std::string& key, EmptyCallback callback) {
  loadSceneAsync(key, true, std::move(callback));
}

void ResLoader::loadSceneAsync(const std::string& key, bool bAllowSceneActivation, EmptyCallback callback) {
  if (!AssetBundleManager::Inst) {
    platform::log::error("ResLoader: the AssetBundleManager is not created; scene " + key + " is not loaded");
    return;
  }
  AssetBundleManager::Inst->LoadAsyncLevel(getAssetBundleNameByKey(key), getAssetNameByKey(key),
                                           bAllowSceneActivation, std::move(callback));
}

void ResLoader::preLoadSceneAsync(const std::string& key, EmptyCallback callback) {
  // False holds back scene activation, whereas the two-argument loadSceneAsync passes true.
  loadSceneAsync(key, false, std::move(callback));
}

void ResLoader::unloadRes(const std::string& key, const std::string& assetName) {
  std::string cacheKey = getObjectCacheKey(key, assetName);
  // While a load runs, callbacks are still waiting and onLoadPrefab has yet to write the entry, so
  // the request is refused with an error.
  if (loadingRequestCallbackList.count(cacheKey)) {
    platform::log::error(fmt::format(kUnloadWhileLoading, key));
    return;
  }
  auto it = OBJECT_CACHE.find(cacheKey);
  if (it == OBJECT_CACHE.end()) return;
  // Reached only for a cached key, so a repeated unload releases nothing more from the bundle.
  AssetBundleManager::UnloadAssetBundle(getAssetBundleNameByKey(key));
  OBJECT_CACHE.erase(it);
}

void ResLoader::preDownload(const std::string&, EmptyCallback) { platform::log::error("----preDownload"); }

void ResLoader::unloadUnusedAssets() {
  size_t released = platform::Resources::unloadUnusedAssets();
  if (released) platform::log::info(fmt::format("ResLoader: released {} unused assets", released));
}

void ResLoader::resetForTests() {
  // Callbacks still waiting are dropped without being called. A load that finishes afterwards
  // finds no list, so onLoadPrefab caches its result with a count of 0 and logs a warning.
  OBJECT_CACHE.clear();
  loadingRequestCallbackList.clear();
}
