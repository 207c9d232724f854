/*
 * Turns requests for an asset or a scene into opened bundles, taking each bundle from the
 * application, the data folder or a download. A request resolves the logical name to the
 * manifest's file name, counts a reference on the bundle and its dependencies, and queues an
 * operation that update() polls until they are all open. Downloads sit in the same list and end in
 * ProcessFinishedOperation, which moves a bundle from loading to loaded or records its error.
 * These tables are static and shared, so Initialize has to succeed before the first load, and each
 * load needs its own unload.
 */
#include "framework/res/AssetBundleManager.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "framework/res/AppConst.h"
#include "platform/assets/BundleLayout.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Download.h"
#include "platform/scene/GameObject.h"

namespace fs = std::filesystem;
using platform::AssetBundle;
using platform::AssetKind;

namespace {
constexpr const char* kNoManifestResource = "找不到StreamingAssets文件，请先编译资源.";
constexpr const char* kNotInitialized = "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";
constexpr const char* kNotValidBundle = "{0} is not a valid asset bundle.";
constexpr const char* kFailedDownloading = "Failed downloading bundle {0} from {1}: {2}";
constexpr const char* kAskedBeforeManifest = "{0} was asked for before the manifest was loaded";
// Stands where a built bundle has its hash: cutting the name at the last underscore gives the
// logical name back in both modes.
constexpr const char* kLooseSuffix = "_loose";

const int kResetHook = platform::registerResetHook("res.AssetBundleManager", [] { AssetBundleManager::resetForTests(); });
}  // namespace

AssetBundleManager* AssetBundleManager::Inst = nullptr;
LogMode AssetBundleManager::m_LogMode = LogMode::All;
bool AssetBundleManager::canReadFromLocal = true;
// Downloads begun and not yet finished; update() holds back queued loads while this is at the
// limit.
int AssetBundleDownloadFromWebOperation::startCount = 0;
std::shared_ptr<platform::AssetBundleManifest> AssetBundleManager::m_AssetBundleManifest;
// Logical name to full file name, for example "ui_main" to "ui_main_1a2b".
std::map<std::string, std::string> AssetBundleManager::m_AssetBundleHashMap;
std::string AssetBundleManager::m_BaseDownloadingURLResPath;
std::map<std::string, std::shared_ptr<LoadedAssetBundle>> AssetBundleManager::m_LoadedAssetBundles;
// Placeholders without a bundle, which collect the reference counts of requests made while the
// download runs.
std::map<std::string, std::shared_ptr<LoadedAssetBundle>> AssetBundleManager::m_LoadingAssetBundles;
// A name recorded here is not tried again, and its waiting operations end with this text.
std::map<std::string, std::string> AssetBundleManager::m_DownloadingErrors;
std::vector<std::shared_ptr<AssetBundleLoadOperation>> AssetBundleManager::m_InProgressOperations;
std::map<std::string, std::vector<std::string>> AssetBundleManager::m_Dependencies;
std::map<std::string, std::vector<std::string>> AssetBundleManager::m_LooseBundles;

// ---- Operations ------------------------------------------------------------------------------

bool AssetBundleDownloadOperation::Update() {
  if (!done && downloadIsDone()) {
    FinishDownload();
    done = true;
  }
  return !done;
}

AssetBundleDownloadFromWebOperation::AssetBundleDownloadFromWebOperation(std::string name, std::string url)
    : AssetBundleDownloadOperation(std::move(name)), m_Url(std::move(url)) {
  // This only logs; the request is still issued below, and its result decides how the operation
  // ends.
  if (!platform::net::isAbsoluteUrl(m_Url))
    AssetBundleManager::Log(LogType::Error, "AssetBundleDownloadFromWebOperation Uri.TryCreate error:" + m_Url);
  const auto& s = AssetBundleManager::settings();
  platform::net::TransferLimits limits;
  // Almost 28 hours, so in practice a stalled transfer is ended by the no-progress limit and not
  // by this one.
  limits.timeoutSeconds = 100000;
  limits.noProgressSeconds = s.noProgressTimeoutSeconds;
  limits.maxBytes = s.maxBundleBytes;
  m_WWW = platform::net::httpGet(m_Url, {{"Content-Type", "application/x-www-form-urlencoded"}}, limits, nullptr);
  // Raised after the request is made, so an exception from httpGet leaves the count as it was.
  ++startCount;
  startTime = platform::Time::unscaledTime();
}

// A null request counts as finished, so that FinishDownload still runs, records the error and
// gives the slot back.
bool AssetBundleDownloadFromWebOperation::downloadIsDone() { return !m_WWW || m_WWW->isDone(); }

void AssetBundleDownloadFromWebOperation::FinishDownload() {
  // Comes before the early return so that the failing paths free their slot too; a missed
  // decrement would block the load queue for good once the limit is reached.
  --startCount;
  if (!m_WWW) {
    error = "no request";
    return;
  }
  const auto& r = m_WWW->result();
  if (!r.ok) {
    error = r.error;
  } else {
    // Written beside its final name and opened first, so a broken download never replaces a
    // good file and a half-written file is never taken for a bundle.
    fs::path dir = platform::Application::persistentDataPath();
    fs::path target = dir / assetBundleName;
    fs::path temp = dir / (assetBundleName + ".download");
    std::error_code ec;
    fs::create_directories(dir, ec);
    bool written = false;
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      written = static_cast<bool>(out.write(r.body.data(), static_cast<std::streamsize>(r.body.size())));
      // Written bytes may still sit in the stream's buffer, so a full disk can show up only at
      // this flush. The state is checked again after it, and the block's end closes the file
      // before it is opened as a bundle.
      out.flush();
      written = written && static_cast<bool>(out);
    }
    std::shared_ptr<AssetBundle> bundle = written ? AssetBundle::loadFromFile(temp.string()) : nullptr;
    // With a bundle, the rename sets ec afresh, so an earlier create_directories error no longer
    // counts at the test below; without one, the null bundle already decides it.
    if (bundle) fs::rename(temp, target, ec);
    if (!bundle || ec) {
      // Reached when the file opened well but could not be renamed: the bundle is closed before
      // its file is removed.
      if (bundle) bundle->unload(true);
      fs::remove(temp, ec);
      error = fmt::format(kNotValidBundle, assetBundleName);
    } else {
      // The bundle was opened under the temporary path, so it gets its final name here.
      bundle->setName(assetBundleName);
      assetBundle = std::make_shared<LoadedAssetBundle>(bundle);
    }
  }
  m_WWW.reset();
}

bool AssetBundleLoadLevelOperation::Update() {
  // Once the request exists this operation leaves the manager's list; from then on IsDone follows
  // the request directly.
  if (m_Request) return false;
  auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  if (bundle) {
    m_Request = bundle->m_AssetBundle->loadSceneAsync(m_LevelName, m_AllowSceneActivation);
    return false;
  }
  // A failed bundle never arrives: stop polling.
  return m_DownloadingError.empty();
}

bool AssetBundleLoadLevelOperation::IsDone() {
  if (!m_Request) {
    if (!m_DownloadingError.empty()) {
      // IsDone may be asked many times after a failure, so the flag keeps the error to one log
      // line.
      if (!errorLogged_) platform::log::error(m_DownloadingError);
      errorLogged_ = true;
      return true;
    }
    return false;
  }
  // With activation held back, progress of exactly 0.9 already counts as done, so a waiting
  // routine can go on without isDone() being true.
  return m_AllowSceneActivation ? m_Request->isDone() : m_Request->progress() == 0.9f || m_Request->isDone();
}

bool AssetBundleLoadAssetOperationFull::Update() {
  if (m_Request) return false;
  auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
  if (bundle) {
    m_Request = bundle->m_AssetBundle->loadAssetAsync(m_AssetName, m_Type);
    return false;
  }
  // An empty error means the bundle or a dependency is still on its way, so polling goes on.
  return m_DownloadingError.empty();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
  if (m_Request) return m_Request->isDone();
  if (!m_DownloadingError.empty()) {
    if (!errorLogged_) platform::log::error(m_DownloadingError);
    errorLogged_ = true;
    return true;
  }
  return false;
}

std::shared_ptr<platform::Asset> AssetBundleLoadAssetOperationFull::GetOriginAsset() {
  // Null while loading and also after a failure; ask IsDone first to tell the two apart.
  return m_Request && m_Request->isDone() ? m_Request->asset() : nullptr;
}

// ---- The manager -----------------------------------------------------------------------------

AssetBundleSettings& AssetBundleManager::settings() {
  static AssetBundleSettings s;
  return s;
}

AssetBundleManager& AssetBundleManager::create(platform::GameObject& host) {
  (void)kResetHook;
  // An existing manager wins and the given host is then ignored.
  if (Inst) return *Inst;
  static bool hooked = false;
  // The hook is added once and looks Inst up on each run, so it also serves a manager created
  // later and does nothing while there is none.
  if (!hooked) {
    hooked = true;
    // Load routines wait across frames with the component routines.
    platform::Frame::addHook(
        platform::FramePhase::Routines, "AssetBundleManager.routines", [] { if (Inst) Inst->stepRoutines(); },
        platform::HookPlace::AssetBundles);
  }
  Inst = host.addComponent<AssetBundleManager>().get();
  return *Inst;
}

AssetBundleManager& AssetBundleManager::create() {
  if (Inst) return *Inst;
  platform::GameObject* host = platform::GameObject::find(kHostName);
  if (!host) {
    auto made = platform::GameObject::create(kHostName);
    host = made.get();
    // A new host is kept across scene changes, because the bundles it manages are not tied to one
    // scene.
    platform::GameObject::dontDestroyOnLoad(host);
  }
  return create(*host);
}

void AssetBundleManager::onDestroy() {
  // The check keeps a manager that is no longer the current one from clearing its successor.
  if (Inst == this) Inst = nullptr;
}

void AssetBundleManager::Log(LogType kind, const std::string& text) {
  std::string line = "[AssetBundleManager] " + text;
  // Errors are logged in each mode; warnings and information need LogMode::All.
  if (kind == LogType::Error)
    platform::log::error(line);
  else if (m_LogMode == LogMode::All)
    kind == LogType::Warning ? platform::log::warning(line) : platform::log::info(line);
}

bool AssetBundleManager::Initialize(const std::string& manifestAssetBundleName, std::function<void()> onLoaded,
                                    std::string* failure) {
  auto fail = [&](std::string why) {
    if (failure) *failure = std::move(why);
    return false;
  };
  std::string base = settings().remoteBaseUrl;
  // File names are appended directly to the base, so "cdn/res" has to become "cdn/res/".
  if (base.empty() || base.back() != '/') base += '/';

  const std::string& loose = settings().looseAssetsRoot;
  if (!loose.empty()) {
    // Loose-folder mode: the same bundles the builder would make, read from the tree.
    m_BaseDownloadingURLResPath = base;
    auto plan = platform::bundles::planBundles(loose);
    std::map<std::string, std::vector<std::string>> bundles;
    m_LooseBundles.clear();
    for (const auto& [logical, paths] : plan.bundles) {
      m_LooseBundles[logical + kLooseSuffix] = paths;
      // Taking the reference creates the entry even when there are no dependencies; otherwise such
      // a bundle would be absent from the manifest.
      auto& deps = bundles[logical + kLooseSuffix];
      for (const auto& d : plan.dependencies[logical]) deps.push_back(d + kLooseSuffix);
    }
    setAssetBundleManifestObject(std::make_shared<platform::AssetBundleManifest>(std::move(bundles)));
    if (onLoaded) onLoaded();
    return true;
  }

  auto resource = platform::Resources::loadText(manifestAssetBundleName);
  if (!resource) {
    Log(LogType::Error, kNoManifestResource);
    return fail(fmt::format("the bundle manifest {} is missing", manifestAssetBundleName));
  }
  // Without the build record the bundles would be fetched from the remote endpoint.
  if (const auto& problem = AppConst::buildInfoProblem()) return fail(*problem);
  m_BaseDownloadingURLResPath = base;
  auto bundle = AssetBundle::loadFromMemory(resource->bytes());
  auto manifest = bundle ? bundle->loadAsset<platform::AssetBundleManifest>(kManifestAssetName) : nullptr;
  // The bundle is closed as soon as the manifest is out. It passes false, unlike the other unload
  // calls, because the manifest object taken from it is used from here on.
  if (bundle) bundle->unload(false);
  if (!manifest) {
    std::string why = fmt::format("{} holds no {}", manifestAssetBundleName, kManifestAssetName);
    Log(LogType::Error, why);
    return fail("the bundle manifest " + why);
  }
  setAssetBundleManifestObject(manifest);
  // Called within Initialize, after the manifest is set, so the callback may start loads itself.
  if (onLoaded) onLoaded();
  return true;
}

void AssetBundleManager::setAssetBundleManifestObject(std::shared_ptr<platform::AssetBundleManifest> m) {
  if (m_AssetBundleManifest) Log(LogType::Warning, "AssetBundleManifest is Exists.");
  for (const auto& name : m->getAllAssetBundles()) {
    size_t pos = name.rfind('_');
    // Cuts at the last underscore, so "ui_main_1a2b" is filed under "ui_main". A name with no
    // underscore, or with one only at the start, gets no entry, and appendMd5ToBundle then passes
    // it through unchanged.
    if (pos != std::string::npos && pos >= 1) m_AssetBundleHashMap[name.substr(0, pos)] = name;
  }
  Log(LogType::Info, "init AssetBundleManifestObject");
  m_AssetBundleManifest = std::move(m);
}

bool AssetBundleManager::IsAssetsBundleNameExists(const std::string& logicalName) const {
  return m_AssetBundleHashMap.count(logicalName) > 0;
}

std::string AssetBundleManager::appendMd5ToBundle(const std::string& name) {
  auto it = m_AssetBundleHashMap.find(name);
  return it == m_AssetBundleHashMap.end() ? name : it->second;
}

void AssetBundleManager::LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                                         AssetKind type, std::function<void(std::shared_ptr<platform::Asset>)> action) {
  // Only queues the load; update() starts it when a download slot is free. The captured op and
  // started flag carry the state from frame to frame, and a true return means it wants another
  // step. A failed load still calls the action, with a null asset.
  loadQueue.push_back(Routine{[this, assetBundleName, assetName, type, action = std::move(action),
                               op = std::shared_ptr<AssetBundleLoadAssetOperation>(), started = false]() mutable {
    if (!started) {
      started = true;
      op = LoadAssetAsync(assetBundleName, assetName, type);
      if (!op) return false;
    }
    if (op->MoveNext()) return true;
    if (action) action(op->GetOriginAsset());
    return false;
  }});
}

void AssetBundleManager::LoadAsyncLevel(const std::string& assetBundleName, const std::string& assetName,
                                        bool bAllowSceneActivation, std::function<void()> action) {
  // Unlike prefab loads this skips the queue: the first step, which requests the bundle, runs
  // before this call returns. The action gets no argument and therefore no word of success or
  // failure.
  startRoutine(Routine{[this, assetBundleName, assetName, bAllowSceneActivation, action = std::move(action),
                        op = std::shared_ptr<AssetBundleLoadOperation>(), started = false]() mutable {
    if (!started) {
      started = true;
      op = LoadLevelAsync(assetBundleName, assetName, false, bAllowSceneActivation);
      if (!op) return false;
    }
    if (op->MoveNext()) return true;
    if (action) action();
    return false;
  }});
}

void AssetBundleManager::startRoutine(Routine routine) {
  auto r = std::make_shared<Routine>(std::move(routine));
  // Stays false when the step throws, so a routine that throws is logged and dropped instead of
  // running again every frame. A routine that finishes in its first step never enters the running
  // list.
  bool more = false;
  try {
    more = r->step();
  } catch (const std::exception& e) {
    platform::log::exception(e);
  }
  if (more) running_.push_back(r);
}

void AssetBundleManager::stepRoutines() {
  // Routines started during this walk wait for the next frame.
  auto now = running_;
  for (auto& r : now) {
    bool more = false;
    try {
      more = r->step();
    } catch (const std::exception& e) {
      platform::log::exception(e);
    }
    if (!more) std::erase(running_, r);
  }
}

void AssetBundleManager::update(float) {
  if (Inst != this) return;
  // At most one queued load starts per frame, so five queued loads take at least five frames to
  // start, even when nothing needs downloading.
  if (!loadQueue.empty() && AssetBundleDownloadFromWebOperation::startCount < max_download_count) {
    Routine r = std::move(loadQueue.front());
    // Taken off the queue before it runs, because its first step may queue further loads.
    loadQueue.pop_front();
    startRoutine(std::move(r));
  }
  // Walks by index since operations may be added on the way. After an erase the next operation
  // slides into place i, so i stays put. A download is listed ahead of the request that caused it,
  // so that request can find the finished bundle in the same walk.
  for (size_t i = 0; i < m_InProgressOperations.size();) {
    auto op = m_InProgressOperations[i];
    if (op->Update()) {
      ++i;
    } else {
      m_InProgressOperations.erase(m_InProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
      ProcessFinishedOperation(op);
    }
  }
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& bundle,
                                                                                   const std::string& asset,
                                                                                   AssetKind type) {
  Log(LogType::Info, "Loading " + asset + " from " + bundle + " bundle");
  std::string file = appendMd5ToBundle(platform::bundles::toLower(bundle));
  // Must come before the operation is listed, so that downloads it starts stand ahead of it.
  LoadAssetBundle(file);
  auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(file, platform::bundles::toLower(asset), type);
  // Without a manifest nothing is loaded; answer null instead of waiting for ever.
  if (!m_AssetBundleManifest) op->m_DownloadingError = fmt::format(kAskedBeforeManifest, file);
  m_InProgressOperations.push_back(op);
  return op;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(const std::string& bundle,
                                                                             const std::string& level, bool isAdditive,
                                                                             bool allowActivation) {
  Log(LogType::Info, "Loading " + level + " from " + bundle + " bundle");
  std::string file = appendMd5ToBundle(platform::bundles::toLower(bundle));
  LoadAssetBundle(file);
  // The scene name keeps its case here, while asset names are turned to lower case.
  auto op = std::make_shared<AssetBundleLoadLevelOperation>(file, level, isAdditive, allowActivation);
  if (!m_AssetBundleManifest) op->m_DownloadingError = fmt::format(kAskedBeforeManifest, file);
  m_InProgressOperations.push_back(op);
  return op;
}

void AssetBundleManager::LoadAssetBundle(const std::string& name, bool isLoadingAssetBundleManifest) {
  // Returning before anything is counted means a load without a manifest leaves no reference to
  // release.
  if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) {
    Log(LogType::Error, kNotInitialized);
    return;
  }
  LoadAssetBundleInternal(name);
  // Runs even when the bundle was already open, so that each load counts each dependency once and
  // each unload can take one back.
  if (!isLoadingAssetBundleManifest) LoadDependencies(name);
}

std::shared_ptr<AssetBundle> AssetBundleManager::openLocal(const std::string& name, std::string& error) {
  error.clear();
  const std::string& loose = settings().looseAssetsRoot;
  if (!loose.empty()) {
    auto it = m_LooseBundles.find(name);
    if (it == m_LooseBundles.end()) {
      error = fmt::format(kNotValidBundle, name);
      return nullptr;
    }
    // Loose bundles have no file of their own; the asset paths planned in Initialize stand in for
    // it.
    return AssetBundle::loadFromFolder(name, loose, it->second);
  }
  auto b = AssetBundle::loadFromFile(platform::Application::streamingAssetsPath() + "/" + name);
  if (!b) error = fmt::format(kNotValidBundle, name);
  return b;
}

// False only says that a download was started; a bundle that is open, already loading or failed
// answers true. So the result tells nothing about success, which GetLoadedAssetBundle reports
// instead.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& name) {
  if (auto it = m_LoadedAssetBundles.find(name); it != m_LoadedAssetBundles.end()) {
    ++it->second->m_ReferencedCount;
    return true;
  }
  if (auto it = m_LoadingAssetBundles.find(name); it != m_LoadingAssetBundles.end()) {
    // Joins the download in progress instead of starting a second one for the same file.
    ++it->second->m_ReferencedCount;
    return true;
  }
  // A bundle that failed stays failed until the application ends; fetching it again is useless.
  if (m_DownloadingErrors.count(name)) return true;

  if (!settings().looseAssetsRoot.empty() || AppConst::GetBuildInfo().copyResToStreamDir) {
    // Shipped with the application: never downloaded and never deleted; a broken file is reported.
    std::string error;
    auto b = openLocal(name, error);
    if (!b) {
      m_DownloadingErrors.emplace(name, error);
      Log(LogType::Error, error);
      return true;
    }
    m_LoadedAssetBundles[name] = std::make_shared<LoadedAssetBundle>(b);
    return true;
  }

  // The name includes the manifest's suffix, so when a new manifest gives a bundle another suffix,
  // the older file in the data folder is not picked up for it.
  fs::path local = fs::path(platform::Application::persistentDataPath()) / name;
  std::error_code ec;
  if (canReadFromLocal && fs::is_regular_file(local, ec)) {
    if (auto b = AssetBundle::loadFromFile(local.string())) {
      m_LoadedAssetBundles[name] = std::make_shared<LoadedAssetBundle>(b);
      return true;
    }
    // A damaged download: fetch it again rather than failing for ever.
    Log(LogType::Warning, fmt::format("{} in the data folder cannot be opened; downloading it again", name));
    fs::remove(local, ec);
  }

  m_InProgressOperations.push_back(
      std::make_shared<AssetBundleDownloadFromWebOperation>(name, m_BaseDownloadingURLResPath + name));
  // Entered at once, so that a second request in the same frame finds it and does not download
  // again.
  m_LoadingAssetBundles[name] = std::make_shared<LoadedAssetBundle>(nullptr);
  return false;
}

void AssetBundleManager::LoadDependencies(const std::string& name) {
  if (!m_AssetBundleManifest) {
    Log(LogType::Error, kNotInitialized);
    return;
  }
  std::vector<std::string> deps;
  for (const auto& d : m_AssetBundleManifest->getAllDependencies(name)) deps.push_back(platform::bundles::toLower(d));
  // No entry is written for a bundle without dependencies; GetLoadedAssetBundle reads a missing
  // entry as nothing further to wait for.
  if (deps.empty()) return;
  // Recorded on every load, so every unload can release what that load counted.
  m_Dependencies[name] = deps;
  // The internal call does not look up dependencies in turn, so this relies on getAllDependencies
  // naming the indirect ones too.
  for (const auto& d : deps) LoadAssetBundleInternal(d);
}

// Has three outcomes: the bundle when it and its dependencies are open, null with the error set
// when one of them failed, and null with the error untouched while something is still loading.
// Operations keep polling on the last one.
std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& name,
                                                                            std::string& error) {
  if (auto it = m_DownloadingErrors.find(name); it != m_DownloadingErrors.end()) {
    error = it->second;
    return nullptr;
  }
  auto it = m_LoadedAssetBundles.find(name);
  if (it == m_LoadedAssetBundles.end()) return nullptr;
  auto deps = m_Dependencies.find(name);
  if (deps == m_Dependencies.end()) return it->second;
  // All dependencies are checked for errors before any is waited for: with one failed and another
  // still downloading, the request fails now instead of after the download.
  for (const auto& d : deps->second) {
    if (auto e = m_DownloadingErrors.find(d); e != m_DownloadingErrors.end()) {
      error = e->second;
      return nullptr;
    }
  }
  for (const auto& d : deps->second)
    if (!m_LoadedAssetBundles.count(d)) return nullptr;
  return it->second;
}

void AssetBundleManager::ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& op) {
  auto download = std::dynamic_pointer_cast<AssetBundleDownloadOperation>(op);
  // Only downloads need follow-up here; asset and scene operations are watched through IsDone by
  // whoever holds them.
  if (!download) return;
  const std::string& name = download->assetBundleName;
  auto placeholder = m_LoadingAssetBundles.find(name);
  if (!download->error.empty()) {
    m_DownloadingErrors.emplace(name, fmt::format(kFailedDownloading, name, download->GetSourceURL(), download->error));
  } else if (download->assetBundle) {
    // Requests that joined during the download were counted on the placeholder. Without taking
    // that count over, an early unload could close the bundle while others still use it.
    if (placeholder != m_LoadingAssetBundles.end())
      download->assetBundle->m_ReferencedCount = placeholder->second->m_ReferencedCount;
    m_LoadedAssetBundles[name] = download->assetBundle;
  }
  // Removed after success and failure alike, and last, because the count above is read through
  // this iterator.
  if (placeholder != m_LoadingAssetBundles.end()) m_LoadingAssetBundles.erase(placeholder);
}

void AssetBundleManager::UnloadAssetBundle(const std::string& assetBundleName) {
  std::string file = appendMd5ToBundle(platform::bundles::toLower(assetBundleName));
  std::vector<std::string> deps;
  // Copied before anything closes, since the unload callbacks run inside the next call and may
  // change this table.
  if (auto it = m_Dependencies.find(file); it != m_Dependencies.end()) deps = it->second;
  bool closed = UnloadAssetBundleInternal(file);
  // Dependencies give back one reference on every unload, even if the bundle itself stays open.
  // After two loads, the first unload lowers each count by one and keeps the list, and the second
  // closes the bundle and drops it.
  for (const auto& d : deps) UnloadAssetBundleInternal(d);
  if (closed) m_Dependencies.erase(file);
}

bool AssetBundleManager::UnloadAssetBundleInternal(const std::string& name) {
  // Looked up directly: a bundle whose dependency failed must still be closable.
  auto it = m_LoadedAssetBundles.find(name);
  if (it == m_LoadedAssetBundles.end()) return false;
  // This copy keeps the entry alive past the erase, as its callbacks are still to run.
  auto loaded = it->second;
  if (--loaded->m_ReferencedCount > 0) return false;
  if (loaded->m_AssetBundle) loaded->m_AssetBundle->unload(true);
  // Erased before the callbacks, so one that calls the manager finds the bundle gone, and the
  // iterator is not used after they may have changed the map.
  m_LoadedAssetBundles.erase(it);
  for (auto& fn : loaded->unload) {
    // Caught one by one, so a callback that throws does not keep the later ones from running.
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      platform::log::exception(e);
    }
  }
  return true;
}

void AssetBundleManager::resetForTests() {
  // Open bundles are closed while the table still lists them; their unload callbacks are not run
  // here.
  for (auto& [name, b] : m_LoadedAssetBundles)
    if (b->m_AssetBundle) b->m_AssetBundle->unload(true);
  // A reset in the middle of a run leaves no second manager behind on the host.
  if (Inst && Inst->gameObject()) platform::GameObject::destroyImmediate(Inst);
  Inst = nullptr;
  settings() = AssetBundleSettings{};
  m_LogMode = LogMode::All;
  canReadFromLocal = true;
  // Downloads dropped below never reach FinishDownload, so their slots have to be given back by
  // hand.
  AssetBundleDownloadFromWebOperation::startCount = 0;
  m_AssetBundleManifest.reset();
  m_AssetBundleHashMap.clear();
  m_BaseDownloadingURLResPath.clear();
  m_LoadedAssetBundles.clear();
  m_LoadingAssetBundles.clear();
  m_DownloadingErrors.clear();
  m_InProgressOperations.clear();
  m_Dependencies.clear();
  m_LooseBundles.clear();
}
