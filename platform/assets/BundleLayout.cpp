/*
 * Decides which bundle each file of an asset tree goes into and which bundles need each other.
 * planBundles drives the work: it loads the rules, lists the tree, names a bundle for each path,
 * then reads the JSON assets and turns the paths they mention into dependencies. The naming
 * functions work on the path text alone, so the same path and rules give the same bundle wherever
 * they are called. Listed paths start with "Assets/", which readProjectFile strips again to find
 * the file below the root.
 */
#include "platform/assets/BundleLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform::bundles {

// Changes only ASCII letters and ignores the locale, so names come out alike on each machine and
// UTF-8 bytes pass through untouched.
std::string toLower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

namespace {
// Accepts both slash styles; npos means that the path has no folder part.
size_t lastSeparator(const std::string& p) { return p.find_last_of("/\\"); }
}  // namespace

// Folders that differ only in case or in the replaced characters share a name: "Assets/My Res" and
// "Assets/my_res" both give "assets_my_res". A path without a folder gives an empty name.
std::string folderBundleName(const std::string& projectPath) {
  size_t sep = lastSeparator(projectPath);
  std::string folder = sep == std::string::npos ? "" : projectPath.substr(0, sep);
  folder = toLower(folder);
  for (auto& c : folder)
    if (c == '\\' || c == '/' || c == ' ' || c == '.') c = '_';
  return folder;
}

std::string fileBundleName(const std::string& projectPath) {
  size_t sep = lastSeparator(projectPath);
  std::string file = sep == std::string::npos ? projectPath : projectPath.substr(sep + 1);
  std::replace(file.begin(), file.end(), '.', '_');
  return folderBundleName(projectPath) + "_" + file;
}

std::string fileStem(const std::string& path) {
  size_t sep = lastSeparator(path);
  std::string file = sep == std::string::npos ? path : path.substr(sep + 1);
  // Only the last dot counts: "a.tar.gz" gives "a.tar".
  size_t dot = file.rfind('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string extensionOf(const std::string& path) {
  size_t sep = lastSeparator(path);
  size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder, so "Assets/v1.2/readme" has no extension.
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
  return toLower(path.substr(dot));
}

bool BundleRules::isPerFile(const std::string& projectPath) const {
  for (const auto& f : perFileFolders) {
    std::string prefix = f;
    // The added slash stops "Assets/Game/cfg" from matching "Assets/Game/cfg2/a.txt". An empty
    // entry stays empty and so matches every path.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    if (projectPath.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

BundleRules BundleRules::load(const std::string& root) {
  BundleRules rules;
  std::string text;
  std::ifstream in(fs::path(root) / kRulesFile, std::ios::binary);
  if (!in) return rules;
  std::stringstream ss;
  ss << in.rdbuf();
  auto parsed = codec::tryParseJson(ss.str());
  if (!parsed || !parsed->is_object()) {
    log::errorf("bundle rules {}/{} are not a JSON object; every folder is one bundle", root, kRulesFile);
    return rules;
  }
  const nlohmann::ordered_json& doc = *parsed;
  if (doc.contains("perFile") && doc["perFile"].is_array())
    for (const auto& f : doc["perFile"])
      if (f.is_string()) rules.perFileFolders.push_back(f.get<std::string>());
  return rules;
}

// The final toLower matters for per-file bundles, because fileBundleName keeps the case of the
// file name.
std::string bundleOf(const std::string& projectPath, const BundleRules& rules) {
  return toLower(rules.isPerFile(projectPath) ? fileBundleName(projectPath) : folderBundleName(projectPath));
}

std::vector<std::string> listProjectPaths(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Skipping the entry alone would still walk into a dot folder, so its recursion is switched
      // off too.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    std::string rel = fs::relative(it->path(), root).generic_string();
    // rel is relative to the root, so only the rules file there is left out; a bundles.json deeper
    // down is an ordinary asset.
    if (rel == kRulesFile) continue;
    out.push_back("Assets/" + rel);
  }
  // Directory order is not defined. Sorting fixes the order of entries in each bundle, and with it
  // the content digest in the file name.
  std::sort(out.begin(), out.end());
  return out;
}

bool readProjectFile(const std::string& root, const std::string& projectPath, std::string& out) {
  // A path containing ".." is refused, as it could lead out of the root. The 7 below is the length
  // of "Assets/".
  if (projectPath.rfind("Assets/", 0) != 0 || projectPath.find("..") != std::string::npos) return false;
  std::ifstream in(fs::path(root) / projectPath.substr(7), std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

namespace {
bool isJsonAsset(const std::string& ext) {
  return ext == ".prefab" || ext == ".scene" || ext == ".vessel" || ext == ".anim" || ext == ".spriteatlas" || ext == ".mat";
}

// Walks arrays and objects to any depth. Object keys are not looked at, and a string counts only
// if it begins with "Assets/". "Assets/a.spriteatlas#x" and "Assets/a.spriteatlas#y" end as one
// path in the set.
void collectStrings(const nlohmann::ordered_json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.rfind("Assets/", 0) == 0) {
      size_t hash = s.find('#');
      out.insert(hash == std::string::npos ? s : s.substr(0, hash));
    }
  } else if (j.is_structured()) {
    for (const auto& v : j) collectStrings(v, out);
  }
}
}  // namespace

std::set<std::string> referencedPaths(const std::string& projectPath, const std::string& bytes) {
  std::set<std::string> out;
  if (!isJsonAsset(extensionOf(projectPath))) return out;
  auto parsed = codec::tryParseJson(bytes);
  if (!parsed) return out;
  const nlohmann::ordered_json& doc = *parsed;
  collectStrings(doc, out);
  // An atlas names its texture relative to its own folder.
  if (extensionOf(projectPath) == ".spriteatlas" && doc.is_object() && doc.contains("texture") &&
      doc["texture"].is_string()) {
    std::string t = doc["texture"].get<std::string>();
    if (t.rfind("Assets/", 0) != 0) {
      // "icons.png" named by "Assets/ui/icons.spriteatlas" becomes "Assets/ui/icons.png", the same
      // path that decodeAsset looks up.
      size_t sep = projectPath.rfind('/');
      out.insert(projectPath.substr(0, sep + 1) + t);
    }
  }
  // An asset that names itself, such as a prefab using its own path, is not a reference to another
  // file.
  out.erase(projectPath);
  return out;
}

BundlePlan planBundles(const std::string& root) {
  BundlePlan plan;
  BundleRules rules = BundleRules::load(root);
  std::map<std::string, std::string> bundleOfPath;
  auto paths = listProjectPaths(root);
  // This pass must finish before the next one, which looks up the bundle of paths that may sort
  // later.
  for (const auto& p : paths) {
    std::string b = bundleOf(p, rules);
    plan.bundles[b].push_back(p);
    bundleOfPath[p] = b;
  }
  for (const auto& p : paths) {
    if (!isJsonAsset(extensionOf(p))) continue;
    std::string bytes;
    if (!readProjectFile(root, p, bytes)) continue;
    const std::string& self = bundleOfPath[p];
    for (const auto& ref : referencedPaths(p, bytes)) {
      auto it = bundleOfPath.find(ref);
      if (it == bundleOfPath.end()) {
        log::warningf("{} names {}, which is not in the asset tree", p, ref);
        // A dangling reference is only a warning; the plan goes on without that dependency.
        continue;
      }
      // References within one bundle add nothing. Only direct references are recorded: if A names
      // B and B names C, A's set does not gain C from that.
      if (it->second != self) plan.dependencies[self].insert(it->second);
    }
  }
  return plan;
}

}  // namespace platform::bundles
