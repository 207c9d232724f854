// Save-file names come from the game and from received cloud copies, so they are checked before
// they become paths: a name stays inside the save folder ("/" makes sub-folders), while "..",
// absolute names and backslashes are refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace QFSDK::Reflecter {

// Empty when the name is acceptable, else why it is refused.
std::string saveFileNameRefusal(const std::string& name);

// folder / name, or nothing (after one error line naming `what`) when the name is refused.
std::optional<std::filesystem::path> resolveSaveFile(const std::filesystem::path& folder, const std::string& name,
                                                     const char* what);

}  // namespace QFSDK::Reflecter
