/*
 * Opens zip archives or folders as bundles and builds assets from their entries on request. Each
 * way of opening leaves a sorted entry list and a weak reference in a process-wide registry. A
 * load goes from name to entry in findEntry, then to the cache in build, and on a miss through
 * readEntry and decodeAsset. Asynchronous loads are posted to the main thread and finish there.
 * unload closes the archive and blocks further loads; the write functions at the end produce such
 * archives.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <zip.h>

#include "platform/assets/AssetReader.h"
#include "platform/assets/BundleLayout.h"
#include "platform/assets/PrefabBuilder.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

struct AssetBundle::Zip {
  zip_t* archive = nullptr;
  std::string memory;  // backing bytes of a bundle opened from memory
  // Runs before the members are destroyed, so memory outlives the archive that reads from it;
  // discard closes without writing.
  ~Zip() {
    if (archive) zip_discard(archive);
  }
};

namespace {
// Weak, so the list does not keep a bundle alive that its holders let go; unload also removes
// expired entries.
std::vector<std::weak_ptr<AssetBundle>>& registry() {
  static std::vector<std::weak_ptr<AssetBundle>> r;
  return r;
}

AssetBundle::SceneActivator& activator() {
  static AssetBundle::SceneActivator a;
  return a;
}

const int kResetHook = registerResetHook("assets.bundles", [] {
  AssetBundle::resetForTests();
  bundleSettings() = BundleSettings{};
});

std::vector<std::string> entryNames(zip_t* z) {
  std::vector<std::string> out;
  zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
    if (name && *name && name[std::strlen(name) - 1] != '/') out.push_back(name);
  }
  // Later lookups use binary_search on this list, which needs it sorted.
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

BundleSettings& bundleSettings() {
  static BundleSettings settings;
  return settings;
}

void SceneLoadRequest::setAllowSceneActivation(bool allow) {
  allow_ = allow;
  // Before the scene is read waiting_ is false, so only allow_ changes and the load activates by
  // itself; clearing waiting_ keeps a second call from posting twice.
  if (allow && waiting_) {
    waiting_ = false;
    // Activation happens on a later frame, as a fresh load would.
    Frame::postToMainThread([self = weak_from_this()] {
      // If every holder has dropped the request by then, the scene is not activated.
      if (auto r = self.lock()) r->activate();
    });
  }
}

void SceneLoadRequest::activate() {
  // A scene that was not found skips activation but still ends as done, so that callers polling
  // isDone do not wait for ever.
  if (scene_) {
    if (activator())
      activator()(scene_);
    else
      activateScene(*scene_);
  }
  progress_ = 1;
  done_ = true;
}

AssetBundle::AssetBundle() = default;

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::open(std::unique_ptr<Zip> zip, std::string name) {
  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->setName(std::move(name));
  b->entries_ = entryNames(zip->archive);
  b->zip_ = std::move(zip);
  registry().push_back(b);
  return b;
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFile(const std::string& path) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    log::errorf("AssetBundle {} could not be opened: {}", path, zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  auto zip = std::make_unique<Zip>();
  zip->archive = z;
  return open(std::move(zip), fs::path(path).filename().string());
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromMemory(std::string bytes) {
  auto zip = std::make_unique<Zip>();
  // Moved into its final place before its address is taken: the source does not copy the bytes,
  // and moving a short string changes where they are.
  zip->memory = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* src = zip_source_buffer_create(zip->memory.data(), zip->memory.size(), 0, &ze);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze) : nullptr;
  if (!z) {
    // A successful open takes over the source; after a failure it is still ours to free.
    if (src) zip_source_free(src);
    log::errorf("AssetBundle from memory could not be opened: {}", zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_error_fini(&ze);
  zip->archive = z;
  return open(std::move(zip), "memory");
}

std::shared_ptr<AssetBundle> AssetBundle::loadFromFolder(std::string name, std::string root,
                                                         std::vector<std::string> projectPaths) {
  std::shared_ptr<AssetBundle> b(new AssetBundle());
  b->setName(std::move(name));
  b->folderRoot_ = std::move(root);
  std::sort(projectPaths.begin(), projectPaths.end());
  b->entries_ = std::move(projectPaths);
  registry().push_back(b);
  return b;
}

bool AssetBundle::readEntry(const std::string& projectPath, std::string& out) const {
  if (!loaded_ || !std::binary_search(entries_.begin(), entries_.end(), projectPath)) return false;
  const size_t cap = bundleSettings().maxEntryBytes;
  if (!zip_) {
    std::error_code ec;
    // Cuts the first 7 characters, the length of "Assets/", so "Assets/Game/a.png" is sized at
    // "Game/a.png" under the root. With an error set, size means nothing and readProjectFile
    // decides.
    auto size = fs::file_size(fs::path(folderRoot_) / projectPath.substr(std::min<size_t>(7, projectPath.size())), ec);
    if (!ec && size > cap) {
      log::errorf("AssetBundle {}: entry {} has {} bytes, over the limit of {}", name(), projectPath, size, cap);
      return false;
    }
    return bundles::readProjectFile(folderRoot_, projectPath, out);
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(zip_->archive, projectPath.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  if (st.size > cap) {
    log::errorf("AssetBundle {}: entry {} claims {} bytes, over the limit of {}", name(), projectPath, st.size, cap);
    return false;
  }
  zip_file_t* f = zip_fopen(zip_->archive, projectPath.c_str(), 0);
  if (!f) {
    log::errorf("AssetBundle {}: entry {} is damaged", name(), projectPath);
    return false;
  }
  out.resize(st.size);
  // zip_fread gives -1 on error and may give fewer bytes than declared; both differ from the size
  // below. An empty entry skips the read and succeeds.
  zip_int64_t got = st.size ? zip_fread(f, out.data(), st.size) : 0;
  zip_fclose(f);
  if (got != static_cast<zip_int64_t>(st.size)) {
    log::errorf("AssetBundle {}: entry {} is damaged", name(), projectPath);
    return false;
  }
  return true;
}

bool AssetBundle::contains(const std::string& name) const {
  return !findEntry(name, AssetKind::Any).empty();
}

std::string AssetBundle::findEntry(const std::string& name, AssetKind kind) const {
  // entries_ is sorted, so among matches the first path wins: for "hero", "Assets/a/Hero.png"
  // comes before "Assets/b/hero.png" if both can give the kind.
  std::string wanted = bundles::toLower(name);
  for (const auto& e : entries_) {
    if ((bundles::toLower(e) == wanted || bundles::toLower(bundles::fileStem(e)) == wanted) && canProduce(e, kind))
      return e;
  }
  return "";
}

std::shared_ptr<Asset> AssetBundle::loadAsset(const std::string& name, AssetKind kind) {
  if (!loaded_) return nullptr;
  std::string entry = findEntry(name, kind);
  if (entry.empty()) return nullptr;
  // Any is resolved to a real kind first, so both ways of asking share one cached object.
  return build(entry, kind == AssetKind::Any ? mainKindOf(entry) : kind);
}

std::shared_ptr<Asset> AssetBundle::build(const std::string& entry, AssetKind kind) {
  // One entry can be cached once per kind, and a failed build is not cached, so the next request
  // reads the entry again.
  auto key = std::make_pair(entry, kind);
  if (auto it = built_.find(key); it != built_.end()) return it->second;
  std::string bytes;
  if (!readEntry(entry, bytes)) return nullptr;
  auto asset = decodeAsset(*this, entry, bytes, kind);
  if (asset) built_[key] = asset;
  return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::loadAssetAsync(const std::string& name, AssetKind kind) {
  auto req = std::make_shared<AssetBundleRequest>();
  // A weak reference: a pending load does not keep the bundle alive, and if the bundle is gone the
  // request still ends, with a null asset.
  std::weak_ptr<AssetBundle> self = std::static_pointer_cast<AssetBundle>(shared_from_this());
  Frame::postToMainThread([self, req, name, kind] {
    if (auto b = self.lock()) req->asset_ = b->loadAsset(name, kind);
    req->done_ = true;
  });
  return req;
}

std::shared_ptr<SceneLoadRequest> AssetBundle::loadSceneAsync(const std::string& sceneName, bool allowActivation) {
  auto req = std::make_shared<SceneLoadRequest>();
  req->allow_ = allowActivation;
  std::weak_ptr<AssetBundle> self = std::static_pointer_cast<AssetBundle>(shared_from_this());
  Frame::postToMainThread([self, req, sceneName] {
    if (auto b = self.lock()) req->scene_ = b->loadAsset<SceneAsset>(sceneName);
    if (!req->scene_) log::errorf("Scene '{}' is not in the bundle", sceneName);
    if (req->allow_) {
      req->activate();
    } else {
      req->progress_ = 0.9f;
      req->waiting_ = true;
    }
  });
  return req;
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
  if (!loaded_) return;
  loaded_ = false;
  // Without the flag the cache stays filled and keeps its assets alive while this object lives,
  // though loadAsset answers null from now on.
  if (unloadAllLoadedObjects) built_.clear();
  zip_.reset();
  auto& r = registry();
  r.erase(std::remove_if(r.begin(), r.end(),
                         [this](const std::weak_ptr<AssetBundle>& w) {
                           auto s = w.lock();
                           return !s || s.get() == this;
                         }),
          r.end());
}

size_t AssetBundle::releaseUnusedAssets() {
  // A count of 1 is the cache's own reference. An asset held by an entry visited later still
  // counts as used and stays until another call.
  return std::erase_if(built_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::getAllLoadedAssetBundles() {
  std::vector<std::shared_ptr<AssetBundle>> out;
  for (auto& w : registry())
    if (auto b = w.lock(); b && b->loaded_) out.push_back(b);
  return out;
}

std::shared_ptr<Asset> AssetBundle::findLoadedAsset(const std::string& reference, AssetKind kind) {
  size_t hash = reference.find('#');
  std::string path = reference.substr(0, hash);
  for (auto& b : getAllLoadedAssetBundles()) {
    if (!std::binary_search(b->entries_.begin(), b->entries_.end(), path)) continue;
    // With no suffix, hash is npos and path is the whole reference. "Assets/ui.spriteatlas#hero"
    // splits at 21 into the atlas path and "hero", and kind is not used.
    if (hash == std::string::npos) return b->loadAsset(path, kind);
    auto atlas = b->loadAsset<SpriteAtlas>(path);
    return atlas ? atlas->getSprite(reference.substr(hash + 1)) : nullptr;
  }
  return nullptr;
}

void AssetBundle::setSceneActivator(SceneActivator a) { activator() = std::move(a); }

void AssetBundle::resetForTests() {
  // Walks a copy, because unload removes entries from the registry.
  for (auto& b : getAllLoadedAssetBundles()) b->unload(true);
  registry().clear();
}

bool writeBundleFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                     std::string* error) {
  auto sorted = entries;
  // Pairs sort by name, then bytes, so input order does not matter; of two entries with one name,
  // the one with the greater bytes overwrites the other.
  std::sort(sorted.begin(), sorted.end());
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) {
    if (error) *error = "cannot create " + path;
    return false;
  }
  for (const auto& [name, bytes] : sorted) {
    // libzip does not copy the bytes here and reads them in zip_close, so sorted must live until
    // then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_int64_t idx = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      if (error) *error = std::string("cannot add ") + name + ": " + zip_strerror(z);
      zip_discard(z);
      return false;
    }
    // Fixed time stamps keep the archive, and so its hash, the same for the same content.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), 315532800, 0);
    std::string ext = bundles::extensionOf(name);
    bool packed = ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp" || ext == ".ogg" || ext == ".mp3";
    zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(z) != 0) {
    if (error) *error = std::string("cannot write ") + path + ": " + zip_strerror(z);
    zip_discard(z);
    return false;
  }
  return true;
}

std::string makeBundleBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  fs::path tmp = fs::temp_directory_path() / ("bundle-" + std::to_string(std::random_device{}()) + ".zip");
  std::string out;
  if (writeBundleFile(tmp.string(), entries)) {
    // This block closes the stream before the file is removed, which some systems need; a failed
    // write skips it and returns an empty string.
    std::ifstream in(tmp, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
  }
  std::error_code ec;
  fs::remove(tmp, ec);
  return out;
}

}  // namespace platform
