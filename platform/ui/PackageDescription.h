// UI package descriptions ("<pkg>_fui.bytes", JSON) and the registry of added packages: items by
// name or id and by "ui://" URL, and the loading of a package's asset files (atlases) through
// the loader the game hands in. Adding a package here also registers it with UIPackage, which
// builds the UI objects from it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"

namespace platform::ui {

struct PackageDescriptionItem {
  std::string id;
  std::string name;
  std::string type;  // "component", "image", "atlas", "movieclip", "font", ...
  std::string file;  // asset file of the package ("atlas0.png"), empty when none
  nlohmann::ordered_json data;  // the whole item as written, for the object model
};

struct PackageDescription {
  std::string id;
  std::string name;
  std::vector<PackageDescriptionItem> items;

  const PackageDescriptionItem* findItemByName(const std::string& name) const;
  const PackageDescriptionItem* findItemById(const std::string& id) const;
  // {"id", "name", "items": [{"id", "name", "type", "file"?, ...}]}; nullopt with the reason in
  // *error when malformed.
  static std::optional<PackageDescription> parse(const std::string& bytes, std::string* error = nullptr);
};

class PackageRegistry {
 public:
  using AssetCallback = std::function<void(std::shared_ptr<Asset>)>;
  // (name, extension, kind, done): the file is name + extension; done may run on a later frame.
  using ResourceLoader = std::function<void(const std::string&, const std::string&, AssetKind, AssetCallback)>;

  struct Package {
    PackageDescription description;
    std::string assetNamePrefix;  // "Assets/Game/fgui/main/main"
    ResourceLoader loader;
    std::map<std::string, std::shared_ptr<Asset>> assets;  // by item id, once loaded
    bool assetsLoaded = false;
  };

  // Registers a package once: adding a package whose name is already registered answers the
  // registered one. Null (logged) when the description does not parse.
  static std::shared_ptr<Package> addPackage(const std::string& bytes, const std::string& assetNamePrefix,
                                             ResourceLoader loader);
  static std::shared_ptr<Package> getByName(const std::string& name);
  static std::shared_ptr<Package> getById(const std::string& id);
  static int packageCount();
  // "ui://<package name>/<item name>" or "ui://<package id><item id>"; null when unknown.
  static const PackageDescriptionItem* getItemByURL(const std::string& url);
  // Asks the loader for every item file not loaded yet; onDone runs once all have answered (on a
  // later frame when there is nothing to load). A missing file arrives as null.
  static void loadAllAssets(const std::shared_ptr<Package>& package, std::function<void()> onDone);
  static void resetForTests();
};

}  // namespace platform::ui
