/*
 * Reads a UI package's JSON description into items and keeps one static list of added packages,
 * searched in the order they were added. addPackage parses first, then hands the same bytes to
 * UIPackage, and lists the package only once both have succeeded. Item lookups return pointers
 * into the package's own description, so they hold only as long as that package does.
 * loadAllAssets sends the files still wanted through the package's loader; the answers fill the
 * package's asset map and the matching UIPackage item, and the last one runs the completion.
 */
#include "platform/ui/PackageDescription.h"

#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/UIPackage.h"

namespace platform::ui {

namespace {
std::vector<std::shared_ptr<PackageRegistry::Package>>& packages() {
  static std::vector<std::shared_ptr<PackageRegistry::Package>> p;
  return p;
}
const int kResetHook = registerResetHook("ui.packages", [] { PackageRegistry::resetForTests(); });

// A missing member and one of another type both read as empty: an "id" of 5 gives the same as no
// id.
std::string str(const nlohmann::ordered_json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : "";
}
}  // namespace

const PackageDescriptionItem* PackageDescription::findItemByName(const std::string& n) const {
  // The first match wins when names repeat.
  for (const auto& i : items)
    if (i.name == n) return &i;
  return nullptr;
}

const PackageDescriptionItem* PackageDescription::findItemById(const std::string& i) const {
  for (const auto& it : items)
    if (it.id == i) return &it;
  return nullptr;
}

std::optional<PackageDescription> PackageDescription::parse(const std::string& bytes, std::string* error) {
  auto parsed = codec::tryParseJson(bytes);
  auto fail = [&](const char* why) -> std::optional<PackageDescription> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!parsed || !parsed->is_object()) return fail("not a JSON object");
  const nlohmann::ordered_json& doc = *parsed;
  PackageDescription d;
  d.id = str(doc, "id");
  d.name = str(doc, "name");
  // The name is the registry's key, so it is the one member that must be there; without "items"
  // the package is simply empty.
  if (d.name.empty()) return fail("no package name");
  if (doc.contains("items")) {
    if (!doc["items"].is_array()) return fail("items is not an array");
    for (const auto& j : doc["items"]) {
      if (!j.is_object()) return fail("an item is not an object");
      d.items.push_back({str(j, "id"), str(j, "name"), str(j, "type"), str(j, "file"), j});
    }
  }
  return d;
}

std::shared_ptr<PackageRegistry::Package> PackageRegistry::addPackage(const std::string& bytes,
                                                                      const std::string& assetNamePrefix,
                                                                      ResourceLoader loader) {
  std::string error;
  auto d = PackageDescription::parse(bytes, &error);
  if (!d) {
    log::errorf("UI package {} cannot be read: {}", assetNamePrefix, error);
    return nullptr;
  }
  // The earlier package wins: the new bytes, prefix and loader are dropped, and UIPackage is not
  // called again.
  if (auto existing = getByName(d->name)) return existing;
  auto p = std::make_shared<Package>();
  p->description = std::move(*d);
  p->assetNamePrefix = assetNamePrefix;
  p->loader = std::move(loader);
  // The object model builds from the same description; this registry fetches the asset files.
  if (!UIPackage::addPackage(bytes, assetNamePrefix)) return nullptr;
  packages().push_back(p);
  return p;
}

std::shared_ptr<PackageRegistry::Package> PackageRegistry::getByName(const std::string& name) {
  for (const auto& p : packages())
    if (p->description.name == name) return p;
  return nullptr;
}

std::shared_ptr<PackageRegistry::Package> PackageRegistry::getById(const std::string& id) {
  // Ids are optional, so an empty id must not match the first package that has none.
  for (const auto& p : packages())
    if (!id.empty() && p->description.id == id) return p;
  return nullptr;
}

int PackageRegistry::packageCount() { return static_cast<int>(packages().size()); }

const PackageDescriptionItem* PackageRegistry::getItemByURL(const std::string& url) {
  const std::string scheme = "ui://";
  if (url.rfind(scheme, 0) != 0) return nullptr;
  std::string rest = url.substr(scheme.size());
  size_t slash = rest.find('/');
  if (slash != std::string::npos) {
    auto p = getByName(rest.substr(0, slash));
    return p ? p->description.findItemByName(rest.substr(slash + 1)) : nullptr;
  }
  // "ui://" + package id + item id, the ids written together.
  for (const auto& p : packages()) {
    const auto& id = p->description.id;
    if (!id.empty() && rest.rfind(id, 0) == 0)
      if (auto* item = p->description.findItemById(rest.substr(id.size()))) return item;
  }
  return nullptr;
}

void PackageRegistry::loadAllAssets(const std::shared_ptr<Package>& package, std::function<void()> onDone) {
  struct Pending {
    int left = 0;
    std::function<void()> onDone;
  };
  // Shared by the loader callbacks, which may outlive this call.
  auto pending = std::make_shared<Pending>();
  pending->onDone = std::move(onDone);
  std::vector<const PackageDescriptionItem*> wanted;
  // Items without an id are kept by name (ids are optional).
  auto keyOf = [](const PackageDescriptionItem& item) { return item.id.empty() ? item.name : item.id; };
  for (const auto& item : package->description.items)
    if (!item.file.empty() && !package->assets.count(keyOf(item))) wanted.push_back(&item);
  if (wanted.empty() || !package->loader) {
    package->assetsLoaded = true;
    // Posted rather than called, so the caller gets no completion from inside its own call when
    // nothing is requested.
    Frame::postToMainThread([pending] {
      if (pending->onDone) pending->onDone();
    });
    return;
  }
  // Set in full before the first request: a loader that answers at once would otherwise bring the
  // count to zero too early.
  pending->left = static_cast<int>(wanted.size());
  // A slow load does not keep a dropped package alive; its answers are still counted, so onDone
  // runs all the same.
  std::weak_ptr<Package> weak = package;
  for (const auto* item : wanted) {
    std::string file = item->file;
    // "atlas0.png" splits into "atlas0" and ".png"; with prefix "main/main" the loader is asked
    // for "main/main_atlas0" and ".png".
    size_t dot = file.rfind('.');
    std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    std::string key = keyOf(*item);
    std::string itemName = item->name;
    package->loader(package->assetNamePrefix + "_" + stem, ext, AssetKind::Texture,
                    [weak, pending, key, itemName](std::shared_ptr<Asset> a) {
                      auto p = weak.lock();
                      if (p) {
                        // The object model's item draws this picture.
                        if (UIPackage* ui = UIPackage::getByName(p->description.name))
                          if (PackageItem* target = ui->getItem(itemName)) {
                            target->asset = a;
                            target->loaded = true;
                          }
                        // Comes after the copy into the item, because it moves the pointer away. A
                        // null answer also takes its key, so a later call does not request that
                        // file again.
                        p->assets[key] = std::move(a);
                      }
                      if (--pending->left == 0) {
                        if (p) p->assetsLoaded = true;
                        if (pending->onDone) pending->onDone();
                      }
                    });
  }
}

void PackageRegistry::resetForTests() { packages().clear(); }

}  // namespace platform::ui
