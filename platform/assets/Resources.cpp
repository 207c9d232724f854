/*
 * Finds a named text file below one process-wide root folder and wraps its bytes in a text asset,
 * reading the disk again on each call; until a root is set nothing is found. Unloading is passed
 * on to every loaded bundle and the counts are added up.
 */
#include "platform/assets/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Frame.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string& rootFolder() {
  static std::string r;
  return r;
}
const int kResetHook = registerResetHook("assets.resources", [] { Resources::resetForTests(); });
}  // namespace

const std::string& Resources::root() { return rootFolder(); }
void Resources::setRoot(std::string folder) { rootFolder() = std::move(folder); }

std::shared_ptr<TextAsset> Resources::loadText(const std::string& name) {
  // A name with ".." anywhere is refused, so a..b is not found either.
  if (rootFolder().empty() || name.empty() || name.find("..") != std::string::npos || name[0] == '/') return nullptr;
  // The bare name is tried first, so an exact match wins over one with an extension.
  for (const char* ext : {"", ".bytes", ".txt", ".json"}) {
    fs::path p = fs::path(rootFolder()) / (name + ext);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) continue;
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return std::make_shared<TextAsset>(name, "Resources/" + name, ss.str());
  }
  return nullptr;
}

size_t Resources::unloadUnusedAssets() {
  size_t released = 0;
  for (const auto& bundle : AssetBundle::getAllLoadedAssetBundles()) released += bundle->releaseUnusedAssets();
  return released;
}

void Resources::resetForTests() { rootFolder().clear(); }

}  // namespace platform
