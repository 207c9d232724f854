/*
 * Turns JSON descriptions into registered packages and builds UI objects from their items.
 * addPackage reads a description into PackageItem records kept in a process-wide registry. A URL
 * is then split into package and item name, looked up there and handed to
 * UIObjectFactory::newObject, which picks an extension class or the class of the kind and lets the
 * object construct itself. A shared stack of the items under construction ends cycles. Assets are
 * fetched separately by loadAllAssets, and newObject does not wait for them. checkDescription runs
 * the same add and build path as a trial and collects its error lines.
 */
#include "platform/ui/UIPackage.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComboBox.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/DescReader.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {

// Packages are held by pointer, so the addresses given out, and each item's owner, stay valid
// while the vector grows.
struct Registry {
  std::vector<std::unique_ptr<UIPackage>> packages;
  std::map<std::string, UIObjectFactory::Creator> extensions;
  std::function<std::shared_ptr<GLoader>()> loaderCreator;
};
// Created on first use, so it is ready even for a call made during static initialisation.
Registry& reg() {
  static Registry r;
  return r;
}

// In the order of ObjectType.
constexpr const char* kKindNames[] = {"component", "label", "button",  "progressBar", "slider",
                                      "comboBox",  "list",  "image",   "movieclip",   "graph",
                                      "text",      "richtext", "input", "loader",     "group"};
// In the order of PackageItemType: addPackage casts the index to the enum, and newObject reads the
// name back by it.
constexpr const char* kItemTypeNames[] = {"component", "image", "movieclip", "font", "misc"};

// Kinds whose content comes from a package item. newChild looks up the "url" of these only; a
// list, a text or a loader is built bare and its url is left alone here.
bool kindNeedsItem(ObjectType t) {
  switch (t) {
    case ObjectType::Component:
    case ObjectType::Label:
    case ObjectType::Button:
    case ObjectType::ProgressBar:
    case ObjectType::Slider:
    case ObjectType::ComboBox:
    case ObjectType::Image:
    case ObjectType::MovieClip:
      return true;
    default:
      return false;
  }
}

// The item name of a description entry, or "" when it has none that is a text.
std::string itemNameOf(const json& e) {
  if (!e.is_object()) return {};
  auto it = e.find("name");
  return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The kind a child entry or an item extension names ("component" when missing).
ObjectType kindOf(const DescReader& r, const char* key) {
  return static_cast<ObjectType>(r.choice(key, kKindNames, 0));
}

// Items being built right now, outermost first: an item met again is a component containing
// itself, which would recurse until the stack runs out.
std::vector<const PackageItem*>& buildStack() {
  static std::vector<const PackageItem*> stack;
  return stack;
}
// Deepest nesting of components one build may reach, cycle or not.
constexpr size_t kMaxBuildDepth = 64;

// "nineSlice": [x, y, width, height] inside the picture; anything else gives its line and none.
Rect nineSliceOf(const DescReader& r, const json& v, float width, float height) {
  if (v.size() != 4) {
    r.error("nineSlice", "expected [x, y, width, height]", "the whole picture stretches");
    return {};
  }
  float n[4];
  // An entry that is not a number becomes -1, which the rectangle test below refuses in any of the
  // four places.
  for (size_t i = 0; i < 4; ++i) n[i] = r.numberValue(v[i], fmt::format("nineSlice[{}]", i), -1);
  Rect rect{n[0], n[1], n[2], n[3]};
  // A picture size of 0 means it was not given, so that edge is not checked. In a 100 x 40 picture
  // [10, 10, 80, 20] ends at 90 and 30 and passes, while [30, 0, 80, 40] ends at 110 and is
  // refused.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || (width > 0 && rect.xMax() > width) ||
      (height > 0 && rect.yMax() > height)) {
    r.error("nineSlice", fmt::format("[{}, {}, {}, {}] is not a rectangle inside the {} x {} picture", n[0], n[1], n[2],
                                     n[3], width, height),
            "the whole picture stretches");
    return {};
  }
  return rect;
}

}  // namespace

// The position in kKindNames is the enum value. An unknown name counts as a component, without a
// log line.
ObjectType objectTypeFromName(const std::string& kind) {
  for (size_t i = 0; i < std::size(kKindNames); ++i)
    if (kind == kKindNames[i]) return static_cast<ObjectType>(i);
  return ObjectType::Component;
}

// This text is also the key under which extensions are looked up, so a creator must be registered
// with exactly this spelling.
std::string PackageItem::url() const { return "ui://" + (owner ? owner->name() : std::string()) + "/" + name; }

// ---- registration

UIPackage* UIPackage::addPackage(std::string_view bytes, const std::string& prefix, AssetLoader loader) {
  GRoot::inst();  // the module's frame and reset hooks
  auto parsed = codec::tryParseJson(bytes);
  if (!parsed || !parsed->is_object()) {
    log::error("UIPackage: description of " + prefix + " does not parse");
    return nullptr;
  }
  const json& d = *parsed;
  std::string name = itemNameOf(d);
  if (name.empty()) {
    log::error("UIPackage: description of " + prefix + " has no name that is a text");
    return nullptr;
  }
  // The first registration wins: the new prefix, loader and items are dropped.
  if (UIPackage* existing = getByName(name)) return existing;
  auto pkg = std::make_unique<UIPackage>();
  pkg->name_ = name;
  pkg->prefix_ = prefix;
  pkg->loader_ = std::move(loader);
  DescReader top(d, "UI package " + name);
  // Dependencies are only recorded; nothing here loads them or checks that they exist.
  if (const json* deps = top.array("dependencies"))
    for (size_t i = 0; i < deps->size(); ++i) {
      std::string dep = top.textValue((*deps)[i], fmt::format("dependencies[{}]", i));
      if (!dep.empty()) pkg->dependencies_.push_back(dep);
    }
  const json* items = top.array("items");
  for (size_t index = 0; items && index < items->size(); ++index) {
    const json& e = (*items)[index];
    std::string itemName = itemNameOf(e);
    if (itemName.empty()) {
      top.error(fmt::format("items[{}]", index), "an item without a name that is a text", "skipped");
      continue;
    }
    auto item = std::make_unique<PackageItem>();
    item->owner = pkg.get();
    item->name = itemName;
    DescReader r(e, fmt::format("UI package {}, item {}", name, itemName));
    // An unknown type builds nothing rather than a guess.
    item->type = static_cast<PackageItemType>(r.has("type") ? r.choice("type", kItemTypeNames, 4) : 0);
    item->width = r.number("width", 0);
    item->height = r.number("height", 0);
    item->file = r.text("file");
    item->frameCount = r.whole("frames", 1, 1);
    // A shorter frame would spin the clip's catch-up loop for ever.
    item->interval = r.number("interval", 0.1f, 0.001f, 3600.0f);
    if (item->type == PackageItemType::Component) {
      item->objectType = kindOf(r, "extension");
      // Copied, because the parsed document ends with this call while the item lives as long as
      // its package.
      item->desc = e;
      item->loaded = true;
    } else if (item->type == PackageItemType::Image) {
      item->objectType = ObjectType::Image;
      if (const json* ns = r.array("nineSlice")) item->nineSlice = nineSliceOf(r, *ns, item->width, item->height);
    } else if (item->type == PackageItemType::MovieClip) {
      item->objectType = ObjectType::MovieClip;
    }
    // Without a file there is nothing to fetch. loadAllAssets skips such an item, so unless it
    // counts as loaded here allAssetsLoaded would stay false for ever.
    if (item->file.empty() && item->type != PackageItemType::Component) item->loaded = true;
    // Tested only after the members were read, so a duplicate still logs its own bad members
    // before it is dropped.
    if (pkg->byName_.count(item->name)) {
      log::warning("UIPackage " + name + ": item " + item->name + " is defined twice; the first one is kept");
      continue;
    }
    // The map only points at the item and items_ owns it. The pointer is taken before the move,
    // which leaves the local one null.
    pkg->byName_[item->name] = item.get();
    pkg->items_.push_back(std::move(item));
  }
  // Registered last, so a lookup cannot find a half-filled package. The answer is read back from
  // the registry because pkg is null after the move.
  reg().packages.push_back(std::move(pkg));
  return reg().packages.back().get();
}

UIPackage* UIPackage::getByName(const std::string& name) {
  for (auto& p : reg().packages)
    if (p->name_ == name) return p.get();
  return nullptr;
}

std::vector<UIPackage*> UIPackage::getPackages() {
  std::vector<UIPackage*> out;
  for (auto& p : reg().packages) out.push_back(p.get());
  return out;
}

// Frees the package and its items, so pointers to either must not be used afterwards. Extensions
// stay: they are keyed by URL text and apply again if a package of that name is added later.
void UIPackage::removePackage(const std::string& name) {
  std::erase_if(reg().packages, [&](const std::unique_ptr<UIPackage>& p) { return p->name_ == name; });
}

void UIPackage::removeAllPackages() { reg().packages.clear(); }

bool UIPackage::splitURL(const std::string& url, std::string& pkg, std::string& item) {
  if (url.rfind("ui://", 0) != 0) return false;
  size_t slash = url.find('/', 5);
  if (slash == std::string::npos) return false;
  pkg = url.substr(5, slash - 5);
  item = url.substr(slash + 1);
  return true;
}

// Answers null without a log line; the callers word their own warning.
PackageItem* UIPackage::getItemByURL(const std::string& url) {
  std::string p, i;
  if (!splitURL(url, p, i)) return nullptr;
  UIPackage* pkg = getByName(p);
  return pkg ? pkg->getItem(i) : nullptr;
}

GObjectPtr UIPackage::createObjectFromURL(const std::string& url) {
  PackageItem* item = getItemByURL(url);
  if (!item) {
    log::warning("UIPackage: no item for " + url);
    return nullptr;
  }
  return UIObjectFactory::newObject(*item);
}

GObjectPtr UIPackage::createObject(const std::string& pkgName, const std::string& itemName) {
  return createObjectFromURL("ui://" + pkgName + "/" + itemName);
}

std::string UIPackage::folder() const {
  size_t slash = prefix_.rfind('/');
  return slash == std::string::npos ? std::string() : prefix_.substr(0, slash);
}

PackageItem* UIPackage::getItem(const std::string& itemName) {
  auto it = byName_.find(itemName);
  return it == byName_.end() ? nullptr : it->second;
}

GObjectPtr UIPackage::createObject(const std::string& itemName) {
  PackageItem* item = getItem(itemName);
  if (!item) {
    log::warning("UIPackage " + name_ + ": no item " + itemName);
    return nullptr;
  }
  return UIObjectFactory::newObject(*item);
}

void UIPackage::loadAllAssets() {
  for (auto& it : items_) {
    PackageItem* item = it.get();
    // A failed item is marked loaded too, so it is asked for again only after unloadAssets.
    if (item->loaded || item->loading || item->file.empty()) continue;
    if (!loader_) {
      item->loaded = true;  // nothing to fetch them with: headless placeholders
      continue;
    }
    // Set before the loader is called, so that a loader answering at once finds it set and clears
    // it for good.
    item->loading = true;
    // files sit next to the description: "<prefix>_<file>"
    std::string path = prefix_ + "_" + item->file;
    std::string pkgName = name_;
    std::string itemName = item->name;
    // The package may be removed before the answer comes: look the item up again then.
    loader_(path, *item, [pkgName, itemName, path](std::shared_ptr<platform::Object> asset) {
      UIPackage* pkg = getByName(pkgName);
      PackageItem* target = pkg ? pkg->getItem(itemName) : nullptr;
      if (!target) return;
      target->loading = false;
      if (!asset) {
        log::warning("UIPackage " + pkgName + ": asset " + path + " could not be loaded");
        target->loaded = true;  // shown blank; asking again would fail the same way
        return;
      }
      target->asset = std::move(asset);
      target->loaded = true;
    });
  }
}

// True for a package without items, and also when assets failed or had no loader: it says that no
// answer is awaited, not that each asset exists.
bool UIPackage::allAssetsLoaded() const {
  for (auto& it : items_)
    if (!it->loaded) return false;
  return true;
}

// Items without a file keep their loaded mark, because loadAllAssets would not set it again.
void UIPackage::unloadAssets() {
  for (auto& it : items_)
    if (!it->file.empty()) {
      it->asset.reset();
      it->loaded = false;
    }
}

// Works in three passes: collect the item names, check what the children refer to, then build each
// drawable item once and take over the logged errors.
std::vector<std::string> UIPackage::checkDescription(std::string_view bytes,
                                                     const std::function<bool(const std::string&)>& knows) {
  std::vector<std::string> problems;
  auto parsed = codec::tryParseJson(bytes);
  if (!parsed || !parsed->is_object()) return {"description does not parse"};
  const json& d = *parsed;
  std::string name = itemNameOf(d);
  if (name.empty()) problems.push_back("description has no name that is a text");
  // Answers a reference, so the empty fallback is static and outlives the call.
  auto itemsOf = [](const json& j, const char* key) -> const json& {
    static const json none = json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : none;
  };
  auto textOf = [](const json& j, const char* key, const char* def) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string(def);
  };
  // contains must come first: operator[] on a const json requires the key to exist.
  if (d.contains("items") && !d["items"].is_array()) problems.push_back("items is not an array");
  // All names are gathered before any child is checked, so a child may refer to an item defined
  // further down.
  std::set<std::string> own;
  for (const auto& e : itemsOf(d, "items"))
    if (!itemNameOf(e).empty()) own.insert(itemNameOf(e));
  // A bare name means an item of this description. URLs of this package are checked against the
  // same set, since it need not be registered yet; other packages are left to knows, and without
  // it they count as unresolved.
  auto resolves = [&](const std::string& url) {
    if (url.rfind("ui://", 0) != 0) return own.count(url) > 0;
    std::string p, i;
    if (!splitURL(url, p, i)) return false;
    if (p == name) return own.count(i) > 0;
    return knows && knows(url);
  };
  int index = 0;
  for (const auto& e : itemsOf(d, "items")) {
    // Counts from 1 in these messages, while the items[...] lines of addPackage count from 0.
    ++index;
    std::string itemName = itemNameOf(e);
    if (itemName.empty()) {
      problems.push_back("item " + std::to_string(index) + " has no name that is a text");
      continue;
    }
    if (e.contains("children") && !e["children"].is_array())
      problems.push_back(itemName + ": children is not an array");
    for (const auto& c : itemsOf(e, "children")) {
      if (!c.is_object()) continue;
      std::string child = textOf(c, "name", "?");
      std::string kind = textOf(c, "kind", "component");
      for (const char* key : {"url", "defaultItem", "icon"}) {
        if (!c.contains(key) || !c[key].is_string()) continue;
        std::string url = c[key].get<std::string>();
        if (url.empty()) continue;
        if (std::string(key) != "url" && url.rfind("ui://", 0) != 0) continue;
        if (std::string(key) == "url" && kind == "loader" && url.rfind("ui://", 0) != 0) continue;
        if (!resolves(url))
          problems.push_back(itemName + "/" + child + ": " + key + " " + url + " names no item");
      }
      // An unknown kind is treated as a component by objectTypeFromName, so it needs a url as well
      // and is reported under the name it was given.
      if (kindNeedsItem(objectTypeFromName(kind)) && kind != "image" && kind != "movieclip" && !c.contains("url"))
        problems.push_back(itemName + "/" + child + ": a " + kind + " child needs a url");
    }
  }
  // Members of the wrong kind or out of range, cycles, items that draw nothing: the package is
  // added and every item built once, so the lines are the ones the game would log. A package of
  // that name already added (a running game) was checked when it was built.
  if (!name.empty() && !getByName(name)) {
    // Opened before addPackage, so that the lines about bad members are caught along with those
    // from building.
    LogCapture capture;
    try {
      if (UIPackage* pkg = addPackage(bytes, "Assets/Game/fgui/" + name + "/" + name)) {
        // Fonts and misc items are left out because newObject logs an error for them, which would
        // report a sound description as a problem.
        for (const auto& item : pkg->items())
          if (item->type != PackageItemType::Font && item->type != PackageItemType::Misc)
            if (auto obj = UIObjectFactory::newObject(*item)) obj->dispose();
      }
    } catch (const std::exception& e) {
      problems.push_back(std::string("building the items failed: ") + e.what());
    }
    // Stands after the catch so that it also runs when building threw. If the trial package
    // stayed, a later addPackage of this name would answer it, without a loader.
    removePackage(name);
    // Warnings are not taken over: newChild warns about a missing item, and references were
    // already judged above, with knows answering for packages that need not be registered.
    for (const auto& line : capture.lines())
      if (line.level == LogLevel::Error || line.level == LogLevel::Exception) problems.push_back(line.text);
  }
  return problems;
}

void UIPackage::resetForTests() { removeAllPackages(); }

// ---- factory

void UIObjectFactory::setPackageItemExtension(const std::string& url, Creator creator) {
  GRoot::inst();
  // A second creator for the same URL replaces the first.
  reg().extensions[url] = std::move(creator);
}

bool UIObjectFactory::hasPackageItemExtension(const std::string& url) { return reg().extensions.count(url) > 0; }

void UIObjectFactory::removePackageItemExtension(const std::string& url) { reg().extensions.erase(url); }

// An empty function brings back the plain GLoader.
void UIObjectFactory::setLoaderExtension(std::function<std::shared_ptr<GLoader>()> creator) {
  reg().loaderCreator = std::move(creator);
}

// Builds a bare object of the kind: no package item is attached and nothing is constructed from a
// description.
GObjectPtr UIObjectFactory::newObject(ObjectType type) {
  switch (type) {
    case ObjectType::Component: return std::make_shared<GComponent>();
    case ObjectType::Label: return std::make_shared<GLabel>();
    case ObjectType::Button: return std::make_shared<GButton>();
    case ObjectType::ProgressBar: return std::make_shared<GProgressBar>();
    case ObjectType::Slider: return std::make_shared<GSlider>();
    case ObjectType::ComboBox: return std::make_shared<GComboBox>();
    case ObjectType::List: return std::make_shared<GList>();
    case ObjectType::Image: return std::make_shared<GImage>();
    case ObjectType::MovieClip: return std::make_shared<GMovieClip>();
    case ObjectType::Graph: return std::make_shared<GGraph>();
    case ObjectType::Text: return std::make_shared<GTextField>();
    case ObjectType::RichText: return std::make_shared<GRichTextField>();
    case ObjectType::Input: return std::make_shared<GTextInput>();
    case ObjectType::Loader:
      // A creator that answers null falls through to the plain GLoader.
      if (reg().loaderCreator)
        if (auto l = reg().loaderCreator()) return l;
      return std::make_shared<GLoader>();
    case ObjectType::Group: return std::make_shared<GGroup>();
  }
  // Reached only by a value outside the enum, which a cast could produce.
  return std::make_shared<GComponent>();
}

GObjectPtr UIObjectFactory::newObject(PackageItem& item) {
  if (item.type == PackageItemType::Font || item.type == PackageItemType::Misc) {
    log::errorf("UI package {}, item {}: a {} item is not drawable; nothing is built",
                item.owner ? item.owner->name() : "?", item.name, kItemTypeNames[static_cast<int>(item.type)]);
    return nullptr;
  }
  auto& stack = buildStack();
  // Items are compared by address. If A holds B and B holds A, the stack is [A, B] when A comes up
  // again, and the line shows the chain A > B > A. With 64 items on the stack the next one is
  // refused even without a cycle.
  if (std::find(stack.begin(), stack.end(), &item) != stack.end() || stack.size() >= kMaxBuildDepth) {
    std::string chain;
    for (const PackageItem* i : stack) chain += i->url() + " > ";
    log::errorf("{}: {}; not built ({}{})", item.url(),
                stack.size() >= kMaxBuildDepth ? fmt::format("components nested deeper than {}", kMaxBuildDepth)
                                               : std::string("the component contains itself"),
                chain, item.url());
    return nullptr;
  }
  GObjectPtr obj;
  auto ext = reg().extensions.find(item.url());
  // An empty creator, or one that answers null, leaves obj null, and the class of the item's kind
  // is used instead.
  if (ext != reg().extensions.end() && ext->second) obj = ext->second();
  if (!obj) obj = newObject(item.objectType);
  // Must precede constructFromItem, which gets no argument and so can know the item only through
  // the object.
  obj->setPackageItem(&item);
  if (item.type == PackageItemType::Image) {
    obj->setSize(item.width, item.height, true);
    obj->initSize_ = {item.width, item.height};
  }
  // Popped however the build ends: program classes may throw a named error through here.
  stack.push_back(&item);
  // Without the pop after a throw, the item would stay on the stack and each later build of it
  // would be refused as containing itself. Declared after push_back, so it removes only what was
  // really added.
  struct Pop {
    ~Pop() { buildStack().pop_back(); }
  } pop;
  obj->constructFromItem();
  return obj;
}

// When the url resolves, the item decides the class, not the entry's kind: a "component" entry
// naming an item with the button extension becomes a GButton.
GObjectPtr UIObjectFactory::newChild(const PackageItem* owner, const DescReader& e) {
  ObjectType type = kindOf(e, "kind");
  std::string url = e.text("url");
  if (kindNeedsItem(type) && !url.empty()) {
    UIPackage* context = owner ? owner->owner : nullptr;
    // A bare name is looked up in the owner's package; without an owner it finds nothing.
    PackageItem* item = url.rfind("ui://", 0) == 0 ? UIPackage::getItemByURL(url)
                                                   : (context ? context->getItem(url) : nullptr);
    // A null from here is passed on, so a child that would close a cycle is left out and not
    // replaced by a bare object.
    if (item) return newObject(*item);
    log::warning(e.where() + ": names a missing item " + url);
  }
  // A missing item still gives a bare object of the kind, so the child exists, only without
  // content.
  return newObject(type);
}

void UIObjectFactory::resetForTests() {
  // Packages are not touched here; UIPackage::resetForTests removes them.
  buildStack().clear();
  reg().extensions.clear();
  reg().loaderCreator = nullptr;
}

std::string UIConfig::defaultFont;
std::function<void(GComponent&)> UIConfig::onComponentConstructed;

void UIConfig::resetForTests() {
  defaultFont.clear();
  onComponentConstructed = nullptr;
  setTextMeasure({});
}

}  // namespace platform::ui
