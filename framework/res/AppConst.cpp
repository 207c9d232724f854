#include "framework/res/AppConst.h"

#include <optional>

#include "platform/codec/Json.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
std::optional<BuildInfo>& cached() {
  static std::optional<BuildInfo> info;
  return info;
}
const int kResetHook = platform::registerResetHook("res.AppConst", [] { AppConst::resetForTests(); });
}  // namespace

const BuildInfo& AppConst::GetBuildInfo() {
  auto& info = cached();
  if (info) return *info;
  info.emplace();
  auto text = platform::Resources::loadText(kBuildInfoResource);
  if (!text) {
    platform::log::error("build_info is missing; bundles are treated as not shipped with the application");
    return *info;
  }
  auto parsed = platform::codec::tryParseJson(text->text());
  const platform::Json doc = parsed ? std::move(*parsed) : platform::Json();
  if (!doc.is_object()) {
    platform::log::error("build_info is not a JSON object; bundles are treated as not shipped with the application");
    return *info;
  }
  auto str = [&](const char* k) { return doc.contains(k) && doc[k].is_string() ? doc[k].get<std::string>() : ""; };
  info->buildProjectTime = str("buildProjectTime");
  info->buildResTime = str("buildResTime");
  info->copyResToStreamDir = doc.contains("copyResToStreamDir") && doc["copyResToStreamDir"].is_boolean() &&
                             doc["copyResToStreamDir"].get<bool>();
  return *info;
}

void AppConst::resetForTests() { cached().reset(); }
