/*
 * Finds a text resource by trying file names in one shared folder path, which is empty at first
 * and again after a platform reset, so each lookup gives nothing until the setter has run.
 */
#include "sdk/tools/QFBuiltinResources.h"

#include <filesystem>

#include "platform/core/Frame.h"
#include "platform/files/Files.h"

namespace QFSDK::Tools {

namespace {
std::string& root() {
  static std::string r;
  static int hook = platform::registerResetHook("QFBuiltinResources", [] { r.clear(); });
  (void)hook;
  return r;
}
}  // namespace

void setBuiltinResourceRoot(std::string folder) { root() = std::move(folder); }
const std::string& builtinResourceRoot() { return root(); }

std::optional<std::string> builtinResourceText(const std::string& name) {
  if (root().empty() || !platform::files::isSafeName(name) || name.find('/') != std::string::npos)
    return std::nullopt;
  // The bare name goes first: when both "cConfig" and "cConfig.json" exist, "cConfig" is read.
  for (const char* ext : {"", ".json", ".txt", ".bytes"}) {
    std::filesystem::path p = std::filesystem::path(root()) / (name + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return platform::files::readFile(p);
  }
  return std::nullopt;
}

}  // namespace QFSDK::Tools
