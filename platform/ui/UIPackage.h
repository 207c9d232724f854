// UI packages: our JSON description ("<prefix>_fui.bytes", see docs/ui-packages.md) of items
// (components with children, images, movie clips, fonts), registered once per name, addressed by
// "ui://<package>/<item>". Objects are created by URL; a program class registered for an item URL
// is built wherever that item occurs, also inside other items.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/ui/GObject.h"

namespace platform::ui {

class UIPackage;
class GComponent;
class DescReader;
class GLoader;

enum class PackageItemType { Component, Image, MovieClip, Font, Misc };
// What object a child entry or a component item builds.
enum class ObjectType {
  Component, Label, Button, ProgressBar, Slider, ComboBox, List,
  Image, MovieClip, Graph, Text, RichText, Input, Loader, Group,
};

struct PackageItem {
  UIPackage* owner = nullptr;
  std::string name;
  PackageItemType type = PackageItemType::Component;
  ObjectType objectType = ObjectType::Component;
  float width = 0, height = 0;
  std::string file;  // asset file next to the description (pictures, clips, fonts)
  int frameCount = 1;  // movie clips: the picture holds the frames as equal cells, left to right
  float interval = 0.1f;
  // Images: the picture's middle rectangle (pixels from its top left) that stretches; the
  // corners keep their size and the edges stretch one way. Zero size: the whole picture stretches.
  Rect nineSlice;
  nlohmann::ordered_json desc;  // the item's own description (components)
  bool loaded = false;
  bool loading = false;
  std::shared_ptr<platform::Object> asset;

  std::string url() const;
};

class UIPackage {
 public:
  // Answer of an asset request: the asset, or null when it could not be loaded.
  using AssetCallback = std::function<void(std::shared_ptr<platform::Object> asset)>;
  // Loads the asset at project path `path` for `item` and answers later on the main thread.
  using AssetLoader = std::function<void(const std::string& path, const PackageItem& item, AssetCallback done)>;

  // Registers a package from its description; `assetNamePrefix` is its path without "_fui.bytes"
  // ("Assets/Game/fgui/main/main"). A package of a name already added is answered as it is.
  // A description that does not parse or has no name logs one line and answers null; members
  // of the wrong kind or out of range log one line each and take their defaults.
  static UIPackage* addPackage(std::string_view descriptionBytes, const std::string& assetNamePrefix,
                               AssetLoader loader = nullptr);
  static UIPackage* getByName(const std::string& name);
  static std::vector<UIPackage*> getPackages();
  static void removePackage(const std::string& name);
  static void removeAllPackages();

  // "ui://pkg/item" -> the item, or null.
  static PackageItem* getItemByURL(const std::string& url);
  static std::string normalizeURL(const std::string& url) { return url; }
  // Splits "ui://pkg/item"; false for anything else.
  static bool splitURL(const std::string& url, std::string& pkg, std::string& item);
  // New object for the item, or null (missing item: one log line).
  static GObjectPtr createObjectFromURL(const std::string& url);
  static GObjectPtr createObject(const std::string& pkgName, const std::string& itemName);

  const std::string& name() const { return name_; }
  const std::string& assetNamePrefix() const { return prefix_; }
  // Folder of the package's files ("Assets/Game/fgui/main").
  std::string folder() const;
  PackageItem* getItem(const std::string& itemName);
  const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }
  const std::vector<std::string>& dependencies() const { return dependencies_; }
  GObjectPtr createObject(const std::string& itemName);

  // Asks the loader for every asset not loaded yet (idempotent: a load in progress is not repeated).
  void loadAllAssets();
  bool allAssetsLoaded() const;
  void unloadAssets();

  // Problems of a description: parse errors, children whose "url" names no item of a known
  // package, items without a name, and the error lines building its items gives (members of the
  // wrong kind or out of range, cycles, items that draw nothing). Empty when fine. `knows`
  // answers whether a URL resolves. Never throws.
  static std::vector<std::string> checkDescription(std::string_view bytes,
                                                   const std::function<bool(const std::string& url)>& knows);

  static void resetForTests();

 private:
  std::string name_;
  std::string prefix_;
  std::vector<std::string> dependencies_;
  std::vector<std::unique_ptr<PackageItem>> items_;
  std::map<std::string, PackageItem*> byName_;
  AssetLoader loader_;
};

// Which class is built for what.
class UIObjectFactory {
 public:
  using Creator = std::function<GObjectPtr()>;
  // Items of this URL are built as the creator's class (it should derive from the item's kind).
  static void setPackageItemExtension(const std::string& url, Creator creator);
  static bool hasPackageItemExtension(const std::string& url);
  static void removePackageItemExtension(const std::string& url);
  // Loader class for every loader built from now on (external pictures).
  static void setLoaderExtension(std::function<std::shared_ptr<GLoader>()> creator);
  // Builds a new object of an item: the extension class or the kind's class, constructed. Null
  // with one line for an item that draws nothing (font, misc) and for a component that contains
  // itself, directly or through others, or nests deeper than 64 components.
  static GObjectPtr newObject(PackageItem& item);
  static GObjectPtr newObject(ObjectType type);
  // Builds the object a child entry of a component item names (kind, or the item its "url"
  // names, looked up in the owner's package when the URL has no "ui://"). Null (with a line) when
  // the item draws nothing or would contain itself.
  static GObjectPtr newChild(const PackageItem* owner, const DescReader& entry);
  static void resetForTests();
};

// Process-wide UI settings.
struct UIConfig {
  static std::string defaultFont;
  // Runs after every component built from a package (the language page, for example).
  static std::function<void(GComponent&)> onComponentConstructed;
  static void resetForTests();
};

ObjectType objectTypeFromName(const std::string& kind);

}  // namespace platform::ui
