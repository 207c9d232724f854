// The maker's service addresses the SDK falls back to when the package configuration names none.
// The statistics and gift-code services have fixed paths under a host of their own; the hosts
// are settings. The resource endpoint (remote package configurations) has no package key: it is
// needed before the package configuration is known. Tests point all of them at the loopback
// server.
#pragma once

#include <string>

namespace QFSDK::Base {

class QFEndpoints {
 public:
  static constexpr const char* kBulkstatPath = "/batchdataupload";
  static constexpr const char* kCdkPath = "/commoncdk/usecdk";

  // Base of "/h5_games_res/sdkres/<md5>/cConfig.json".
  static const std::string& resourceUrl();
  // Remote configuration ("s_sdk_vex_addr" overrides it).
  static const std::string& vexUrl();
  // Statistics upload: the statistics host + "/batchdataupload" ("s_sdk_bulkstat_url" overrides it).
  static std::string bulkstatUrl();
  // Gift codes: the gift-code host + "/commoncdk/usecdk" ("s_sdk_cdk_url" overrides it).
  static std::string cdkUrl();

  static void setResourceUrl(std::string url);
  static void setVexUrl(std::string url);
  // Scheme and host (and port), no path: "https://stat.example".
  static void setBulkstatHost(std::string host);
  static void setCdkHost(std::string host);
  static void resetToDefaults();
};

}  // namespace QFSDK::Base
