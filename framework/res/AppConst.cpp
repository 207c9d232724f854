/*
 * Reads the build record once and keeps it together with the reason it could not be read, if any.
 * The two are set by the same call, so asking for the reason triggers the read first. A failed
 * read still leaves a usable record of defaults, and callers that must not go on with defaults
 * have to check the reason.
 */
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
std::optional<std::string>& problem() {
  static std::optional<std::string> p;
  return p;
}
const int kResetHook = platform::registerResetHook("res.AppConst", [] { AppConst::resetForTests(); });
}  // namespace

const BuildInfo& AppConst::GetBuildInfo() {
  auto& info = cached();
  if (info) return *info;
  // Filled before anything can fail, so a failed read is kept as well: later calls answer the
  // defaults without loading or logging again.
  info.emplace();
  auto text = platform::Resources::loadText(kBuildInfoResource);
  auto fail = [&](const char* what) -> const BuildInfo& {
    problem() = what;
    platform::log::error(std::string(what) + "; bundles are treated as not shipped with the application");
    return *info;
  };
  if (!text) return fail("build_info is missing");
  auto parsed = platform::codec::tryParseJson(text->text());
  const platform::Json doc = parsed ? std::move(*parsed) : platform::Json();
  if (!doc.is_object()) return fail("build_info is not a JSON object");
  // A missing member or one of another type reads as empty without being reported as a problem.
  auto str = [&](const char* k) { return doc.contains(k) && doc[k].is_string() ? doc[k].get<std::string>() : ""; };
  info->buildProjectTime = str("buildProjectTime");
  info->buildResTime = str("buildResTime");
  info->copyResToStreamDir = doc.contains("copyResToStreamDir") && doc["copyResToStreamDir"].is_boolean() &&
                             doc["copyResToStreamDir"].get<bool>();
  return *info;
}

const std::optional<std::string>& AppConst::buildInfoProblem() {
  GetBuildInfo();
  return problem();
}

void AppConst::resetForTests() {
  // Both are dropped together, or an old reason would outlive the record it belongs to.
  cached().reset();
  problem().reset();
}
