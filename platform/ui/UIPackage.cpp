#include "platform/ui/UIPackage.h"

#include <set>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComboBox.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GList.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"

namespace platform::ui {

using json = nlohmann::ordered_json;

namespace {

struct Registry {
  std::vector<std::unique_ptr<UIPackage>> packages;
  std::map<std::string, UIObjectFactory::Creator> extensions;
  std::function<std::shared_ptr<GLoader>()> loaderCreator;
};
Registry& reg() {
  static Registry r;
  return r;
}

const std::map<std::string, ObjectType>& kindNames() {
  static const std::map<std::string, ObjectType> m = {
      {"component", ObjectType::Component}, {"label", ObjectType::Label},     {"button", ObjectType::Button},
      {"progressBar", ObjectType::ProgressBar}, {"slider", ObjectType::Slider}, {"comboBox", ObjectType::ComboBox},
      {"list", ObjectType::List},           {"image", ObjectType::Image},     {"movieclip", ObjectType::MovieClip},
      {"graph", ObjectType::Graph},         {"text", ObjectType::Text},       {"richtext", ObjectType::RichText},
      {"input", ObjectType::Input},         {"loader", ObjectType::Loader},   {"group", ObjectType::Group},
  };
  return m;
}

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

}  // namespace

ObjectType objectTypeFromName(const std::string& kind) {
  auto it = kindNames().find(kind);
  return it == kindNames().end() ? ObjectType::Component : it->second;
}

std::string PackageItem::url() const { return "ui://" + (owner ? owner->name() : std::string()) + "/" + name; }

// ---- registration

UIPackage* UIPackage::addPackage(std::string_view bytes, const std::string& prefix, AssetLoader loader) {
  GRoot::inst();  // the module's frame and reset hooks
  json d = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (d.is_discarded() || !d.is_object()) {
    log::error("UIPackage: description of " + prefix + " does not parse");
    return nullptr;
  }
  std::string name = d.value("name", std::string());
  if (name.empty()) {
    log::error("UIPackage: description of " + prefix + " has no name");
    return nullptr;
  }
  if (UIPackage* existing = getByName(name)) return existing;
  auto pkg = std::make_unique<UIPackage>();
  pkg->name_ = name;
  pkg->prefix_ = prefix;
  pkg->loader_ = std::move(loader);
  for (const auto& dep : d.value("dependencies", json::array()))
    if (dep.is_string()) pkg->dependencies_.push_back(dep.get<std::string>());
  static const std::map<std::string, PackageItemType> types = {{"component", PackageItemType::Component},
                                                               {"image", PackageItemType::Image},
                                                               {"movieclip", PackageItemType::MovieClip},
                                                               {"font", PackageItemType::Font},
                                                               {"misc", PackageItemType::Misc}};
  for (const auto& e : d.value("items", json::array())) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      log::warning("UIPackage " + name + ": an item without a name is skipped");
      continue;
    }
    auto item = std::make_unique<PackageItem>();
    item->owner = pkg.get();
    item->name = e["name"].get<std::string>();
    auto t = types.find(e.value("type", std::string("component")));
    item->type = t == types.end() ? PackageItemType::Misc : t->second;
    item->width = e.value("width", 0.0f);
    item->height = e.value("height", 0.0f);
    item->file = e.value("file", std::string());
    item->frameCount = e.value("frames", 1);
    item->interval = e.value("interval", 0.1f);
    if (item->type == PackageItemType::Component) {
      item->objectType = objectTypeFromName(e.value("extension", std::string("component")));
      item->desc = e;
      item->loaded = true;
    } else if (item->type == PackageItemType::Image) {
      item->objectType = ObjectType::Image;
    } else if (item->type == PackageItemType::MovieClip) {
      item->objectType = ObjectType::MovieClip;
    }
    if (item->file.empty() && item->type != PackageItemType::Component) item->loaded = true;
    if (pkg->byName_.count(item->name)) {
      log::warning("UIPackage " + name + ": item " + item->name + " is defined twice; the first one is kept");
      continue;
    }
    pkg->byName_[item->name] = item.get();
    pkg->items_.push_back(std::move(item));
  }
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
    if (item->loaded || item->loading || item->file.empty()) continue;
    if (!loader_) {
      item->loaded = true;  // nothing to fetch them with: headless placeholders
      continue;
    }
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

bool UIPackage::allAssetsLoaded() const {
  for (auto& it : items_)
    if (!it->loaded) return false;
  return true;
}

void UIPackage::unloadAssets() {
  for (auto& it : items_)
    if (!it->file.empty()) {
      it->asset.reset();
      it->loaded = false;
    }
}

std::vector<std::string> UIPackage::checkDescription(std::string_view bytes,
                                                     const std::function<bool(const std::string&)>& knows) {
  std::vector<std::string> problems;
  json d = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (d.is_discarded() || !d.is_object()) return {"description does not parse"};
  std::string name = d.value("name", std::string());
  if (name.empty()) problems.push_back("description has no name");
  std::set<std::string> own;
  for (const auto& e : d.value("items", json::array()))
    if (e.is_object() && e.contains("name") && e["name"].is_string()) own.insert(e["name"].get<std::string>());
  auto resolves = [&](const std::string& url) {
    if (url.rfind("ui://", 0) != 0) return own.count(url) > 0;
    std::string p, i;
    if (!splitURL(url, p, i)) return false;
    if (p == name) return own.count(i) > 0;
    return knows && knows(url);
  };
  int index = 0;
  for (const auto& e : d.value("items", json::array())) {
    ++index;
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      problems.push_back("item " + std::to_string(index) + " has no name");
      continue;
    }
    std::string itemName = e["name"].get<std::string>();
    for (const auto& c : e.value("children", json::array())) {
      if (!c.is_object()) continue;
      std::string child = c.value("name", std::string("?"));
      std::string kind = c.value("kind", std::string("component"));
      for (const char* key : {"url", "defaultItem", "icon"}) {
        if (!c.contains(key) || !c[key].is_string()) continue;
        std::string url = c[key].get<std::string>();
        if (url.empty()) continue;
        if (std::string(key) != "url" && url.rfind("ui://", 0) != 0) continue;
        if (std::string(key) == "url" && kind == "loader" && url.rfind("ui://", 0) != 0) continue;
        if (!resolves(url))
          problems.push_back(itemName + "/" + child + ": " + key + " " + url + " names no item");
      }
      if (kindNeedsItem(objectTypeFromName(kind)) && kind != "image" && kind != "movieclip" && !c.contains("url"))
        problems.push_back(itemName + "/" + child + ": a " + kind + " child needs a url");
    }
  }
  return problems;
}

void UIPackage::resetForTests() { removeAllPackages(); }

// ---- factory

void UIObjectFactory::setPackageItemExtension(const std::string& url, Creator creator) {
  GRoot::inst();
  reg().extensions[url] = std::move(creator);
}

bool UIObjectFactory::hasPackageItemExtension(const std::string& url) { return reg().extensions.count(url) > 0; }

void UIObjectFactory::removePackageItemExtension(const std::string& url) { reg().extensions.erase(url); }

void UIObjectFactory::setLoaderExtension(std::function<std::shared_ptr<GLoader>()> creator) {
  reg().loaderCreator = std::move(creator);
}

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
      if (reg().loaderCreator)
        if (auto l = reg().loaderCreator()) return l;
      return std::make_shared<GLoader>();
    case ObjectType::Group: return std::make_shared<GGroup>();
  }
  return std::make_shared<GComponent>();
}

GObjectPtr UIObjectFactory::newObject(PackageItem& item) {
  GObjectPtr obj;
  auto ext = reg().extensions.find(item.url());
  if (ext != reg().extensions.end() && ext->second) obj = ext->second();
  if (!obj) obj = newObject(item.objectType);
  obj->setPackageItem(&item);
  if (item.type == PackageItemType::Image) {
    obj->setSize(item.width, item.height, true);
    obj->initSize_ = {item.width, item.height};
  }
  obj->constructFromItem();
  return obj;
}

GObjectPtr UIObjectFactory::newChild(UIPackage* context, const json& e) {
  std::string kind = e.value("kind", std::string("component"));
  ObjectType type = objectTypeFromName(kind);
  std::string url = e.value("url", std::string());
  if (kindNeedsItem(type) && !url.empty()) {
    PackageItem* item = url.rfind("ui://", 0) == 0 ? UIPackage::getItemByURL(url)
                                                   : (context ? context->getItem(url) : nullptr);
    if (item) return newObject(*item);
    log::warning("UIPackage: child " + e.value("name", std::string()) + " names a missing item " + url);
  }
  return newObject(type);
}

void UIObjectFactory::resetForTests() {
  reg().extensions.clear();
  reg().loaderCreator = nullptr;
}

std::string UIConfig::defaultFont;
std::function<void(GComponent&)> UIConfig::onComponentConstructed;

void UIConfig::resetForTests() {
  defaultFont.clear();
  onComponentConstructed = nullptr;
}

}  // namespace platform::ui
