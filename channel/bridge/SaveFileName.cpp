/*
 * Checks save-file names and joins accepted ones to the save folder. resolveSaveFile relies on
 * saveFileNameRefusal for the verdict and touches no disk, so the file need not exist.
 */
#include "channel/bridge/SaveFileName.h"

#include "platform/core/Log.h"

namespace QFSDK::Reflecter {

std::string saveFileNameRefusal(const std::string& name) {
  if (name.empty()) return "empty name";
  if (name.find('\0') != std::string::npos) return "NUL in name";
  if (name.find('\\') != std::string::npos) return "backslash in name";
  if (name.front() == '/') return "absolute name";
  size_t start = 0;
  // The bound is inclusive so that "a/" still gets its last, empty segment looked at.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Whole segments are compared: "a/../b" is refused, "a..b" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return "\"..\" in name";
    start = end + 1;
  }
  return {};
}

std::optional<std::filesystem::path> resolveSaveFile(const std::filesystem::path& folder, const std::string& name,
                                                     const char* what) {
  std::string why = saveFileNameRefusal(name);
  if (!why.empty()) {
    platform::log::errorf("{}: save file name \"{}\" refused ({})", what, name, why);
    return std::nullopt;
  }
  return folder / std::filesystem::path(name);
}

}  // namespace QFSDK::Reflecter
