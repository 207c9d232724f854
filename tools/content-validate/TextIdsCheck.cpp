#include "TextIdsCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/codec/Json.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The table members that hold text ids (an empty text names nothing). A tower level's desc is
// shown as written, so it is no id.
const std::map<std::string, std::vector<std::string>>& textMembers() {
  static const std::map<std::string, std::vector<std::string>> m = {
      {"goal_db", {"name"}},          {"item_db", {"name"}},
      {"map_db", {"name", "desc"}},   {"pay_db", {"name", "desc2", "cost", "buy"}},
      {"quest_db", {"name", "desc"}}, {"role_db", {"name", "desc"}},
      {"super_group_db", {"finalName"}},
      {"water_db", {"name", "desc"}}, {"weapon_db", {"name", "desc"}},
  };
  return m;
}

struct Texts {
  const platform::Json* rows = nullptr;  // language_db, or null when the document has none

  // Empty when the id has a default-language text, else why not.
  std::string fault(const std::string& id) const {
    if (!rows) return "no language_db row \"" + id + "\"";
    auto it = rows->find(id);
    if (it == rows->end() || !it->is_object()) return "no language_db row \"" + id + "\"";
    auto c = it->find("chinese");
    if (c == it->end() || !c->is_string() || c->get<std::string>().empty())
      return "language_db row \"" + id + "\" has no chinese text";
    return {};
  }
};

// A string member that is a text id; "" when missing, empty or not a text (the type check names those).
std::string idOf(const platform::Json& row, const std::string& member) {
  auto it = row.find(member);
  return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void checkTables(const platform::Json& doc, const Texts& texts, const std::string& file,
                 std::vector<std::string>& faults) {
  for (const auto& [table, members] : textMembers()) {
    auto t = doc.find(table);
    if (t == doc.end() || !t->is_object()) continue;
    for (const auto& [key, value] : t->items()) {
      // Keyed tables hold one row per key, per-id tables an array of rows.
      std::vector<std::pair<int, const platform::Json*>> rows;
      if (value.is_array())
        for (size_t i = 0; i < value.size(); ++i) rows.emplace_back(static_cast<int>(i), &value[i]);
      else
        rows.emplace_back(-1, &value);
      for (const auto& [pos, row] : rows) {
        if (!row->is_object()) continue;
        for (const auto& m : members) {
          std::string id = idOf(*row, m);
          if (id.empty()) continue;
          std::string why = texts.fault(id);
          if (why.empty()) continue;
          std::string where = table + " [" + key + "]" + (pos >= 0 ? "[" + std::to_string(pos) + "]" : "");
          faults.push_back(file + ": " + where + " " + m + ": " + why);
        }
      }
    }
  }
}

void checkSkills(const fs::path& assets, const Texts& texts, std::vector<std::string>& faults) {
  const std::string file = "Game/cfg/skill_data.json";
  auto parsed = platform::codec::tryParseJson(readAll(assets / file));
  if (!parsed || !parsed->is_array()) return;  // the skill document check names that
  for (const auto& s : *parsed) {
    if (!s.is_object()) continue;
    std::string key = idOf(s, "id");
    for (const char* m : {"name", "desc"}) {
      std::string id = idOf(s, m);
      if (id.empty()) continue;
      std::string why = texts.fault(id);
      if (!why.empty()) faults.push_back(file + ": skill [" + key + "] " + m + ": " + why);
    }
  }
}

// Children of package components that name their text by id.
void checkPackages(const fs::path& assets, const Texts& texts, std::vector<std::string>& faults) {
  const fs::path fgui = assets / "Game" / "fgui";
  if (!fs::is_directory(fgui)) return;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(fgui))
    if (e.is_directory()) dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  for (const auto& dir : dirs) {
    const std::string folder = dir.filename().string();
    const std::string rel = "Game/fgui/" + folder + "/" + folder + "_fui.bytes";
    auto parsed = platform::codec::tryParseJson(readAll(dir / (folder + "_fui.bytes")));
    if (!parsed || !parsed->is_object()) continue;  // the package check names that
    auto items = parsed->find("items");
    if (items == parsed->end() || !items->is_array()) continue;
    for (const auto& item : *items) {
      if (!item.is_object()) continue;
      auto children = item.find("children");
      if (children == item.end() || !children->is_array()) continue;
      for (const auto& c : *children) {
        if (!c.is_object()) continue;
        std::string id = idOf(c, "textId");
        if (id.empty()) continue;
        std::string why = texts.fault(id);
        if (!why.empty())
          faults.push_back(rel + ": item " + idOf(item, "name") + ", child " + idOf(c, "name") + " textId: " + why);
      }
    }
  }
}

}  // namespace

void checkTextIds(const fs::path& assets, std::vector<std::string>& faults) {
  const std::string file = "Game/cfg/allCfgDb.json";
  auto parsed = platform::codec::tryParseJson(readAll(assets / file));
  if (!parsed || !parsed->is_object()) return;  // the document check names that
  Texts texts;
  auto lang = parsed->find("language_db");
  if (lang != parsed->end() && lang->is_object()) texts.rows = &*lang;
  checkTables(*parsed, texts, file, faults);
  checkSkills(assets, texts, faults);
  checkPackages(assets, texts, faults);
}
