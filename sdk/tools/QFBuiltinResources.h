// Where the SDK finds its built-in text resources ("cConfig", "qf_build_info"): files in one
// folder beside the game, named as the resource with an optional ".json", ".txt" or ".bytes".
#pragma once

#include <optional>
#include <string>

namespace QFSDK::Tools {

// None when the resource does not exist (or the folder is not set).
std::optional<std::string> builtinResourceText(const std::string& name);
void setBuiltinResourceRoot(std::string folder);
const std::string& builtinResourceRoot();

}  // namespace QFSDK::Tools
