// Asset bundles: zip archives whose entries are project paths ("Assets/Game/res/a.png"), opened
// from a file or from bytes, or a folder of the loose asset tree standing in for one. Assets are
// looked up by name (file name without extension, any case) or by project path, and built on
// first request; loads asked for asynchronously answer on a later frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/Asset.h"

namespace platform {

class AssetBundle;

// An asynchronous asset load: done at the start of a later frame.
class AssetBundleRequest {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // The asset once done; null when the bundle has no such asset of that kind.
  const std::shared_ptr<Asset>& asset() const { return asset_; }

 private:
  friend class AssetBundle;
  bool done_ = false;
  std::shared_ptr<Asset> asset_;
};

// An asynchronous scene load. Without activation it stops at progress 0.9 until
// allowSceneActivation is set.
class SceneLoadRequest : public std::enable_shared_from_this<SceneLoadRequest> {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool allow);
  // The scene asset once read; null when the bundle has no such scene.
  const std::shared_ptr<SceneAsset>& scene() const { return scene_; }

 private:
  friend class AssetBundle;
  void activate();
  bool done_ = false;
  bool allow_ = true;
  bool waiting_ = false;
  float progress_ = 0;
  std::shared_ptr<SceneAsset> scene_;
};

inline constexpr size_t kDefaultMaxBundleEntryBytes = size_t{64} << 20;

struct BundleSettings {
  // Largest entry a bundle may hand out, checked against the size the entry declares before any
  // buffer is made: a bundle of a few bytes may claim gigabytes.
  size_t maxEntryBytes = kDefaultMaxBundleEntryBytes;
};
// The process-wide settings (tests reset them to the defaults).
BundleSettings& bundleSettings();

class AssetBundle : public Object {
 public:
  // Null (and one log line) when the file is missing or not a bundle.
  static std::shared_ptr<AssetBundle> loadFromFile(const std::string& path);
  static std::shared_ptr<AssetBundle> loadFromMemory(std::string bytes);
  // A bundle made of files of the loose asset tree (root stands for "Assets").
  static std::shared_ptr<AssetBundle> loadFromFolder(std::string name, std::string root,
                                                     std::vector<std::string> projectPaths);
  ~AssetBundle() override;

  // Project paths of every entry, sorted.
  const std::vector<std::string>& getAllAssetNames() const { return entries_; }
  bool contains(const std::string& name) const;
  bool isLoaded() const { return loaded_; }

  // Null when no entry of that name gives an asset of that kind. The same entry and kind give the
  // same object until the bundle is unloaded.
  std::shared_ptr<Asset> loadAsset(const std::string& name, AssetKind kind = AssetKind::Any);
  template <class T>
  std::shared_ptr<T> loadAsset(const std::string& name) {
    return std::dynamic_pointer_cast<T>(loadAsset(name, T::kKind));
  }
  std::shared_ptr<AssetBundleRequest> loadAssetAsync(const std::string& name, AssetKind kind = AssetKind::Any);
  std::shared_ptr<SceneLoadRequest> loadSceneAsync(const std::string& sceneName, bool allowActivation = true);

  // Closes the bundle. With unloadAllLoadedObjects the bundle forgets the assets it built; holders
  // of those assets keep them.
  void unload(bool unloadAllLoadedObjects);
  // Forgets the built assets that only the bundle holds; returns how many.
  size_t releaseUnusedAssets();

  // Raw bytes of an entry by project path; false when absent, damaged or over the entry size cap
  // (one line for the last two).
  bool readEntry(const std::string& projectPath, std::string& out) const;

  // Every bundle that is open now, in opening order.
  static std::vector<std::shared_ptr<AssetBundle>> getAllLoadedAssetBundles();
  // An asset by project path from any open bundle (references between assets); a "#name" suffix
  // picks a sprite of an atlas.
  static std::shared_ptr<Asset> findLoadedAsset(const std::string& reference, AssetKind kind);

  // Replaces what activates a loaded scene (default: activateScene, which replaces the current
  // scene with the asset's objects); an empty function restores the default.
  using SceneActivator = std::function<void(const std::shared_ptr<SceneAsset>&)>;
  static void setSceneActivator(SceneActivator activator);

  static void resetForTests();

 private:
  struct Zip;
  AssetBundle();
  static std::shared_ptr<AssetBundle> open(std::unique_ptr<Zip> zip, std::string name);
  // Entry that best answers (name, kind), or "" when none.
  std::string findEntry(const std::string& name, AssetKind kind) const;
  std::shared_ptr<Asset> build(const std::string& entry, AssetKind kind);

  std::unique_ptr<Zip> zip_;
  std::string folderRoot_;
  std::vector<std::string> entries_;
  std::map<std::pair<std::string, AssetKind>, std::shared_ptr<Asset>> built_;
  bool loaded_ = true;
};

// Writes a bundle (a zip of project path -> bytes); deterministic for the same input.
bool writeBundleFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                     std::string* error = nullptr);
std::string makeBundleBytes(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace platform
