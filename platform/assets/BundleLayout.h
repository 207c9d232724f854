// Which bundle each file of the asset tree goes into, shared by the bundle builder and the loose
// folder mode so that both answer the same names. The tree's root folder stands for "Assets":
// the file <root>/Game/res/a.png has the project path "Assets/Game/res/a.png".
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::bundles {

// Optional file at the tree's root: {"perFile": ["Assets/Game/cfg", ...]} lists folders (with
// their sub-folders) whose files are bundled one per file; every other folder is one bundle.
inline constexpr const char* kRulesFile = "bundles.json";

// Folder part of a project path, lower-cased, with "\\", "/", " " and "." turned into "_":
// "Assets/Game/res/sprite/bg1.jpg" -> "assets_game_res_sprite".
std::string folderBundleName(const std::string& projectPath);
// Folder name + "_" + file name with "." turned into "_", the file name keeping its case:
// "Assets/Game/res/sprite/bg1.jpg" -> "assets_game_res_sprite_bg1_jpg".
std::string fileBundleName(const std::string& projectPath);

std::string toLower(std::string s);
// File name of a path without its folder and extension.
std::string fileStem(const std::string& path);
// Lower-cased extension with its dot (".png"), "" when none.
std::string extensionOf(const std::string& path);

struct BundleRules {
  std::vector<std::string> perFileFolders;
  bool isPerFile(const std::string& projectPath) const;
  // Reads <root>/bundles.json; a missing file gives no per-file folders, a malformed one is logged.
  static BundleRules load(const std::string& root);
};

// The bundle (lower-cased logical name) that a file goes into.
std::string bundleOf(const std::string& projectPath, const BundleRules& rules);

// Project paths of every file below root, sorted; dot files and the rules file are left out.
std::vector<std::string> listProjectPaths(const std::string& root);

// Project paths ("Assets/...", a "#part" suffix removed) named by string values of a JSON asset.
std::set<std::string> referencedPaths(const std::string& projectPath, const std::string& bytes);

struct BundlePlan {
  std::map<std::string, std::vector<std::string>> bundles;       // logical name -> project paths
  std::map<std::string, std::set<std::string>> dependencies;      // logical name -> logical names
};

// Groups the tree into bundles; a bundle depends on the bundles of the files its assets name.
BundlePlan planBundles(const std::string& root);

// Reads a file of the tree by project path; false when missing.
bool readProjectFile(const std::string& root, const std::string& projectPath, std::string& out);

}  // namespace platform::bundles
