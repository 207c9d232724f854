// content-validate [ASSETS_DIR]: checks the shipped content below ASSETS_DIR (default "assets")
// and prints one line per fault. Exit code 0 when sound, 1 on any fault, 2 on a usage error.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "CreatorSlotsCheck.h"
#include "TextIdsCheck.h"
#include "UiPackagesCheck.h"
#include "framework/data/CfgValidator.h"
#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsLayers.h"

namespace {

namespace fs = std::filesystem;

// One check of the content: appends "<file>: <fault>" lines.
using Check = std::function<void(const fs::path& assets, std::vector<std::string>& faults)>;

void checkConfigDocument(const fs::path& assets, std::vector<std::string>& faults) {
  const fs::path file = assets / "Game" / "cfg" / "allCfgDb.json";
  const std::string name = "Game/cfg/allCfgDb.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    faults.push_back(name + ": missing");
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  for (const auto& p : db::validateCfgDocument(text.str())) faults.push_back(name + ": " + p.text());
}

// The skill document is one JSON array of objects with a text "id" each, no id twice.
void checkSkillDocument(const fs::path& assets, std::vector<std::string>& faults) {
  const fs::path file = assets / "Game" / "cfg" / "skill_data.json";
  const std::string name = "Game/cfg/skill_data.json";
  // Checked when present: trees without a battle need no skill document.
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = platform::codec::tryParseJson(text.str());
  const platform::Json d = parsed ? std::move(*parsed) : platform::Json();
  if (!d.is_array()) {
    faults.push_back(name + ": not a JSON array");
    return;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < d.size(); ++i) {
    const auto& s = d[i];
    if (!s.is_object() || !s.contains("id") || !s["id"].is_string()) {
      faults.push_back(name + ": [" + std::to_string(i) + "] has no text id");
      continue;
    }
    if (!seen.insert(s["id"].get<std::string>()).second)
      faults.push_back(name + ": [" + std::to_string(i) + "] id " + s["id"].get<std::string>() + " twice");
  }
}

// The layer file: layer names and numbers, and pairs that name only those layers.
void checkPhysicsLayers(const fs::path& assets, std::vector<std::string>& faults) {
  const std::string name = "Game/cfg/physics_layers.json";
  // Checked when present: a tree without a battle needs no layers.
  std::ifstream in(assets / name, std::ios::binary);
  if (!in) return;
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> found;
  platform::physics::PhysicsLayers::parse(text.str(), found);
  for (const auto& f : found) faults.push_back(name + ": " + f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
    std::cerr << "usage: content-validate [ASSETS_DIR]\n";
    return 2;
  }
  platform::log::setConsoleEnabled(false);
  const fs::path assets = argc == 2 ? fs::path(argv[1]) : fs::path("assets");
  if (!fs::is_directory(assets)) {
    std::cerr << "content-validate: no assets folder at " << assets.string() << "\n";
    return 2;
  }

  const std::vector<Check> checks = {checkConfigDocument, checkUiPackages, checkSkillDocument, checkPhysicsLayers,
                                     checkCreatorSlots, checkTextIds};
  std::vector<std::string> faults;
  for (const auto& check : checks) check(assets, faults);

  for (const auto& f : faults) std::cout << f << "\n";
  if (!faults.empty()) {
    std::cout << faults.size() << " fault(s) in " << assets.string() << "\n";
    return 1;
  }
  std::cout << "content OK: " << assets.string() << "\n";
  return 0;
}
