// The asset-bundle manager: a component of the entry object that owns the manifest, decides per
// bundle whether it comes from the streaming folder, the persistent folder or the remote
// endpoint, counts references per bundle and its dependencies, and drives the load operations in
// its update. The resource loader is its only caller for assets and scenes.
//
// Sections: operations (load, download, level, asset), the manager (state, loads, unloading).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/net/CurlWorker.h"
#include "platform/scene/Component.h"

enum class LogMode { All = 0, JustErrors = 1 };
enum class LogType { Info = 0, Warning = 1, Error = 2 };

// One opened bundle; m_AssetBundle is null for the placeholder of a download in flight.
class LoadedAssetBundle {
 public:
  explicit LoadedAssetBundle(std::shared_ptr<platform::AssetBundle> bundle) : m_AssetBundle(std::move(bundle)) {}
  std::shared_ptr<platform::AssetBundle> m_AssetBundle;
  int m_ReferencedCount = 1;
  // Raised after the bundle was unloaded.
  std::vector<std::function<void()>> unload;
};

// ---- Operations ------------------------------------------------------------------------------
// Each can be waited on frame by frame: MoveNext answers true while it is not done.
class AssetBundleLoadOperation {
 public:
  virtual ~AssetBundleLoadOperation() = default;
  bool MoveNext() { return !IsDone(); }
  // True while the manager must keep calling it.
  virtual bool Update() = 0;
  virtual bool IsDone() = 0;
};

class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
 public:
  explicit AssetBundleDownloadOperation(std::string name) : assetBundleName(std::move(name)) {}
  bool Update() override;
  bool IsDone() override { return done; }
  virtual bool downloadIsDone() = 0;
  virtual void FinishDownload() = 0;
  virtual std::string GetSourceURL() = 0;

  bool done = false;
  std::string assetBundleName;
  std::shared_ptr<LoadedAssetBundle> assetBundle;
  std::string error;
};

// GET of a bundle file; the bytes go to a temporary file that is opened, then renamed into place.
class AssetBundleDownloadFromWebOperation : public AssetBundleDownloadOperation {
 public:
  AssetBundleDownloadFromWebOperation(std::string assetBundleName, std::string url);
  bool downloadIsDone() override;
  void FinishDownload() override;
  std::string GetSourceURL() override { return m_Url; }

  std::shared_ptr<platform::net::Transfer> m_WWW;
  std::string m_Url;
  float startTime = 0;
  // Bundle downloads in flight.
  static int startCount;
};

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
 public:
  AssetBundleLoadLevelOperation(std::string bundle, std::string level, bool isAdditive, bool allowActivation)
      : m_AssetBundleName(std::move(bundle)), m_LevelName(std::move(level)), m_IsAdditive(isAdditive),
        m_AllowSceneActivation(allowActivation) {}
  bool Update() override;
  bool IsDone() override;

  std::string m_AssetBundleName;
  std::string m_LevelName;
  bool m_IsAdditive;
  bool m_AllowSceneActivation;
  std::string m_DownloadingError;
  std::shared_ptr<platform::SceneLoadRequest> m_Request;

 private:
  bool errorLogged_ = false;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
 public:
  template <class T>
  std::shared_ptr<T> GetAsset() {
    return std::dynamic_pointer_cast<T>(GetOriginAsset());
  }
  // The asset once loaded, else null.
  virtual std::shared_ptr<platform::Asset> GetOriginAsset() = 0;
};

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
 public:
  AssetBundleLoadAssetOperationFull(std::string bundle, std::string asset, platform::AssetKind type)
      : m_AssetBundleName(std::move(bundle)), m_AssetName(std::move(asset)), m_Type(type) {}
  bool Update() override;
  bool IsDone() override;
  std::shared_ptr<platform::Asset> GetOriginAsset() override;

  std::string m_AssetBundleName;
  std::string m_AssetName;
  std::string m_DownloadingError;
  platform::AssetKind m_Type;
  std::shared_ptr<platform::AssetBundleRequest> m_Request;

 private:
  bool errorLogged_ = false;
};

// ---- The manager -----------------------------------------------------------------------------
struct AssetBundleSettings {
  // Folder URL of the bundles on the remote resource endpoint.
  std::string remoteBaseUrl = "https://res.survivor-game.example/h5_games_res/proj71/modu/StreamingAssets/";
  // A bundle download that receives nothing for this long fails; a slow one is not cut off.
  double noProgressTimeoutSeconds = 60;
  // Larger than the biggest bundle we ship; a larger reply fails as a download error.
  size_t maxBundleBytes = 256u * 1024 * 1024;
  // When set, bundles are read straight from this asset tree (its root stands for "Assets").
  std::string looseAssetsRoot;
};

class AssetBundleManager : public platform::Component {
 public:
  static constexpr int max_download_count = 5;
  static constexpr const char* kManifestAssetName = "AssetBundleManifest";
  // The persistent object that carries the manager where there is no entry object.
  static constexpr const char* kHostName = "AssetBundleManager";

  AssetBundleManager() = default;
  AssetBundleManager(const AssetBundleManager&) = delete;
  AssetBundleManager& operator=(const AssetBundleManager&) = delete;

  // The one manager (null until created). Start-up adds it to the entry object, where it lives
  // for the process; later calls answer the one there is.
  static AssetBundleManager* Inst;
  static AssetBundleManager& create(platform::GameObject& host);
  // Without an entry object (tools, battle runs, tests): on a persistent object of its own.
  static AssetBundleManager& create();

  static AssetBundleSettings& settings();
  static LogMode m_LogMode;
  static bool canReadFromLocal;

  // Loads the manifest from the built-in resource of that name (or from the loose asset tree) and
  // the build record that says where the bundles are; onLoaded runs on success only. False, with
  // the reason in `failure`, when either is missing or unreadable: nothing can load then.
  static bool Initialize(const std::string& manifestAssetBundleName, std::function<void()> onLoaded,
                         std::string* failure = nullptr);

  // Queues a load; action gets the asset as T, or null, on a later frame.
  template <class T>
  void LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                       std::function<void(std::shared_ptr<T>)> action) {
    LoadAsyncPrefab(assetBundleName, assetName, T::kKind,
                    [action = std::move(action)](std::shared_ptr<platform::Asset> a) {
                      if (action) action(std::dynamic_pointer_cast<T>(a));
                    });
  }
  void LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName, platform::AssetKind type,
                       std::function<void(std::shared_ptr<platform::Asset>)> action);
  // Starts a scene load at once; action runs once the load is done.
  void LoadAsyncLevel(const std::string& assetBundleName, const std::string& assetName, bool bAllowSceneActivation,
                      std::function<void()> action);
  // Releases one reference of the bundle and of each of its dependencies.
  static void UnloadAssetBundle(const std::string& assetBundleName);
  bool IsAssetsBundleNameExists(const std::string& logicalName) const;

  // The per-frame work: starts at most one queued load, then drives the operations.
  void update(float dt) override;
  void onDestroy() override;

  // Read access for tests and the developer panel.
  static const std::shared_ptr<platform::AssetBundleManifest>& manifest() { return m_AssetBundleManifest; }
  static const std::map<std::string, std::string>& hashMap() { return m_AssetBundleHashMap; }
  static const std::map<std::string, std::shared_ptr<LoadedAssetBundle>>& loadedBundles() { return m_LoadedAssetBundles; }
  static const std::map<std::string, std::string>& downloadingErrors() { return m_DownloadingErrors; }
  static size_t inProgressCount() { return m_InProgressOperations.size(); }
  size_t queuedCount() const { return loadQueue.size(); }
  static const std::string& baseDownloadingURL() { return m_BaseDownloadingURLResPath; }

  static void resetForTests();

  // Used by the operations.
  static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& name, std::string& error);
  static void Log(LogType kind, const std::string& text);

 private:
  struct Routine {
    std::function<bool()> step;  // true while it must resume next frame
  };

  static void setAssetBundleManifestObject(std::shared_ptr<platform::AssetBundleManifest> m);
  std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& bundle, const std::string& asset,
                                                                platform::AssetKind type);
  std::shared_ptr<AssetBundleLoadOperation> LoadLevelAsync(const std::string& bundle, const std::string& level,
                                                           bool isAdditive, bool allowActivation);
  static void LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest = false);
  static bool LoadAssetBundleInternal(const std::string& name);
  static void LoadDependencies(const std::string& name);
  static void ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& op);
  static std::string appendMd5ToBundle(const std::string& name);
  static bool UnloadAssetBundleInternal(const std::string& name);
  static std::shared_ptr<platform::AssetBundle> openLocal(const std::string& name, std::string& error);
  void startRoutine(Routine routine);
  void stepRoutines();

  static std::shared_ptr<platform::AssetBundleManifest> m_AssetBundleManifest;
  static std::map<std::string, std::string> m_AssetBundleHashMap;
  static std::string m_BaseDownloadingURLResPath;
  static std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
  static std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadingAssetBundles;
  static std::map<std::string, std::string> m_DownloadingErrors;
  static std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
  static std::map<std::string, std::vector<std::string>> m_Dependencies;
  // Loose-folder mode: bundle file name -> project paths.
  static std::map<std::string, std::vector<std::string>> m_LooseBundles;

  std::deque<Routine> loadQueue;
  std::vector<std::shared_ptr<Routine>> running_;
};
