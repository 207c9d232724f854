// Build constants of the asset pipeline: the name of the manifest bundle and the build record
// that tells whether the bundles ship inside the application.
#pragma once

#include <optional>
#include <string>

struct BuildInfo {
  std::string buildProjectTime;
  std::string buildResTime;
  bool copyResToStreamDir = false;  // bundles are read from the streaming folder, never downloaded
};

class AppConst {
 public:
  static constexpr const char* PublishAssetDirName = "StreamingAssets";
  static constexpr const char* kBuildInfoResource = "build_info";

  // Read from the built-in resource "build_info" on first call, then kept. A missing or broken
  // record is logged once and reads as all defaults.
  static const BuildInfo& GetBuildInfo();
  // Why the record read as defaults ("build_info is missing" ...); none when it was read.
  static const std::optional<std::string>& buildInfoProblem();
  static void resetForTests();
};
