#include "UiPackagesCheck.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/codec/Json.h"

#include "platform/ui/UIPackage.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Game code folders whose "ui://" literals must resolve (tests are not shipped code).
const char* const kCodeDirs[] = {"framework", "battle", "combat", "battle_ui", "progression",
                                 "lobby",     "channel", "sdk",   "devtools",  "app"};

// The cast matters because isalnum is undefined for a negative char, which a UTF-8 byte can be.
bool urlChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

}  // namespace

void checkUiPackages(const fs::path& assets, std::vector<std::string>& faults) {
  const fs::path fgui = assets / "Game" / "fgui";
  struct Package {
    std::string rel;
    std::string bytes;
  };
  std::vector<Package> packages;
  std::map<std::string, std::set<std::string>> items;  // package name -> item names
  if (fs::is_directory(fgui)) {
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(fgui))
      if (e.is_directory()) dirs.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the fault list the same from run to
    // run.
    std::sort(dirs.begin(), dirs.end());
    for (const auto& dir : dirs) {
      std::string folder = dir.filename().string();
      fs::path file = dir / (folder + "_fui.bytes");
      if (!fs::exists(file)) continue;  // folders of fonts and other loose files
      std::string rel = "Game/fgui/" + folder + "/" + folder + "_fui.bytes";
      std::string bytes = readAll(file);
      auto parsed = platform::codec::tryParseJson(bytes);
      // A package rejected here adds no items, so URLs that point into it are reported as well.
      if (!parsed || !parsed->is_object()) {
        faults.push_back(rel + ": does not parse");
        continue;
      }
      const platform::Json& doc = *parsed;
      auto text = [](const platform::Json& j, const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
      };
      std::string name = text(doc, "name");
      if (name != folder) faults.push_back(rel + ": package name \"" + name + "\" differs from its folder");
      // Items are filed under the declared name, not the folder, because URLs are looked up by
      // that name.
      auto& own = items[name];
      auto list = doc.find("items");
      for (const auto& it : list != doc.end() && list->is_array() ? *list : platform::Json::array()) {
        std::string itemName = text(it, "name");
        if (itemName.empty()) continue;
        own.insert(itemName);
        std::string f = text(it, "file");
        // Files on disk carry the folder as a prefix: in folder Common, an item file a.png is
        // looked for as Common_a.png.
        if (!f.empty() && !fs::exists(dir / (folder + "_" + f)))
          faults.push_back(rel + ": item " + itemName + " names a missing file " + folder + "_" + f);
      }
      packages.push_back({rel, std::move(bytes)});
    }
  }
  auto knows = [&](const std::string& url) {
    std::string p, i;
    if (!platform::ui::UIPackage::splitURL(url, p, i)) return false;
    auto it = items.find(p);
    return it != items.end() && it->second.count(i) > 0;
  };
  // This waits until all packages are loaded, since one package may refer to items of another that
  // sorts later.
  for (const auto& p : packages)
    for (const auto& problem : platform::ui::UIPackage::checkDescription(p.bytes, knows))
      faults.push_back(p.rel + ": " + problem);

  // Complete literals "ui://pkg/item" in the code; URLs assembled at run time are not seen here.
  const fs::path src = assets.parent_path();
  for (const char* d : kCodeDirs) {
    fs::path dir = src / d;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      auto ext = e.path().extension();
      if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f);
      std::string line;
      int lineNo = 0;
      while (std::getline(in, line)) {
        ++lineNo;
        for (size_t pos = line.find("\"ui://"); pos != std::string::npos; pos = line.find("\"ui://", pos + 1)) {
          size_t start = pos + 1, cur = start + 5;
          while (cur < line.size() && urlChar(line[cur])) ++cur;
          if (cur >= line.size() || line[cur] != '/') continue;
          ++cur;
          size_t itemStart = cur;
          while (cur < line.size() && urlChar(line[cur])) ++cur;
          if (cur == itemStart || cur >= line.size() || line[cur] != '"') continue;  // not a whole literal
          std::string url = line.substr(start, cur - start);
          if (!knows(url))
            faults.push_back(fs::relative(f, src).string() + ":" + std::to_string(lineNo) + ": " + url +
                             " names no item of a shipped UI package");
        }
      }
    }
  }
}
