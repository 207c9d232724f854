// The resource loader the whole game calls: assets by project path ("Assets/Game/..."), a cache
// by path and asset name, one shared load per asset answered in arrival order, UI packages and
// scenes. Bundles are opened, counted and closed by AssetBundleManager.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/res/AssetBundleManager.h"
#include "platform/assets/Asset.h"

using EmptyCallback = std::function<void()>;

// One cached asset.
struct ResObject {
  std::string assetBundleName;
  std::shared_ptr<platform::Asset> obj;  // null when its load failed
  int referencedCount = 0;
  float lastLoadTime = 0;
};

class ResLoader {
 public:
  using LoadedCallback = std::function<void(std::shared_ptr<platform::Asset>)>;

  static std::map<std::string, ResObject> OBJECT_CACHE;
  static std::map<std::string, std::vector<LoadedCallback>> loadingRequestCallbackList;

  static std::string getAssetNameByKey(const std::string& key);
  static std::string getObjectCacheKey(const std::string& key, const std::string& assetName);
  static std::string getAssetBundleNameByKey(const std::string& key);

  // Delivers the asset as T (null when it is not a T or failed): at once on a cache hit, else
  // when the shared load completes, never earlier than the next frame.
  template <class T>
  static void loadRes(const std::string& key, std::function<void(std::shared_ptr<T>)> onLoaded) {
    loadRes<T>(key, "", std::move(onLoaded));
  }
  template <class T>
  static void loadRes(const std::string& key, const std::string& assetName,
                      std::function<void(std::shared_ptr<T>)> onLoaded) {
    loadResAs(key, assetName, T::kKind, [onLoaded = std::move(onLoaded)](std::shared_ptr<platform::Asset> a) {
      if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(a));
    });
  }
  // Null when absent or not a T; a hit counts a reference.
  template <class T>
  static std::shared_ptr<T> getCache(const std::string& key, const std::string& assetName = "") {
    return std::dynamic_pointer_cast<T>(getCacheObject(key, assetName));
  }
  template <class T>
  static bool isCached(const std::string& key, const std::string& assetName = "") {
    return OBJECT_CACHE.count(getObjectCacheKey(key, assetName)) > 0;
  }
  template <class T>
  static void preLoadAssets(const std::string& url, EmptyCallback onResLoaded) {
    loadRes<T>(url, [onResLoaded = std::move(onResLoaded)](std::shared_ptr<T>) {
      if (onResLoaded) onResLoaded();
    });
  }

  // Loads and registers the UI package whose description is path + "_fui.bytes"; false when the
  // description is missing or does not parse.
  static void loadFuiPackageAsync(const std::string& path, std::function<void(bool)> onLoaded);
  // The asset loader handed to the UI package system.
  static void loadFguiResTask(const std::string& name, const std::string& extension, platform::AssetKind type,
                              std::function<void(std::shared_ptr<platform::Asset>)> onLoaded);

  static void loadSceneAsync(const std::string& key, EmptyCallback callback);
  // Without activation the scene is read but does not replace the current one.
  static void loadSceneAsync(const std::string& key, bool bAllowSceneActivation, EmptyCallback callback);
  static void preLoadSceneAsync(const std::string& key, EmptyCallback callback);

  static void unloadRes(const std::string& key, const std::string& assetName = "");
  // The loading task's full collection between steps: the open bundles forget the assets they
  // built that nothing holds. What the cache serves is held by the cache and stays.
  static void unloadUnusedAssets();
  // Not supported: logs and never calls back.
  static void preDownload(const std::string& url, EmptyCallback onLoaded);

  // Completion of a shared load.
  static void onLoadPrefab(const std::string& bundleName, const std::string& cacheKey,
                           std::shared_ptr<platform::Asset> obj);

  static void resetForTests();

 private:
  static void loadResAs(const std::string& key, const std::string& assetName, platform::AssetKind kind,
                        LoadedCallback onLoaded);
  static std::shared_ptr<platform::Asset> getCacheObject(const std::string& key, const std::string& assetName);
};
