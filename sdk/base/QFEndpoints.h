// The maker's service addresses the SDK falls back to when the package configuration names none.
// The resource endpoint (remote package configurations) has no package key: it is needed before
// the package configuration is known. Tests point all of them at the loopback server.
#pragma once

#include <string>

namespace QFSDK::Base {

class QFEndpoints {
 public:
  // Base of "/h5_games_res/sdkres/<md5>/cConfig.json".
  static const std::string& resourceUrl();
  // Remote configuration ("s_sdk_vex_addr" overrides it).
  static const std::string& vexUrl();
  // Statistics upload ("s_sdk_bulkstat_url" overrides it).
  static const std::string& bulkstatUrl();
  // Gift codes ("s_sdk_cdk_url" overrides it).
  static const std::string& cdkUrl();

  static void setResourceUrl(std::string url);
  static void setVexUrl(std::string url);
  static void setBulkstatUrl(std::string url);
  static void setCdkUrl(std::string url);
  static void resetToDefaults();
};

}  // namespace QFSDK::Base
