// The package configuration: one flat JSON object of per-package settings, from the built-in
// resource "cConfig", replaced once at start by the package's remote configuration when the build
// information names one, and merged with the remote-configuration values of QFVex (they win).
// Key prefixes give the value kind: "s_" text, "i_" whole number, "t_"/"o_" JSON. A missing or
// broken "cConfig" reads as the desktop configuration the build ships (compiled in), so a run
// without it never turns on the remote services.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/event/QFEvent.h"
#include "sdk/tools/QFSingleton.h"

namespace QFSDK::Base {

class QFConfig : public Tools::QFSingleton<QFConfig> {
 public:
  static constexpr const char* TAG = "Base/QFConfig";
  static constexpr const char* CONFIG_FILE_NAME = "cConfig";
  static constexpr const char* BUILD_INFO_NAME = "qf_build_info";

  // Getters read the merged data (else the local data, else an empty object).
  // The trimmed text of a JSON string; none otherwise.
  static std::optional<std::string> getStringValue(const std::string& key);
  // A JSON whole number as is, a real number cut toward zero, otherwise def.
  static int getIntValue(const std::string& key, int def);
  // Only a JSON true or false; otherwise def (the text "1" is no true).
  static bool getBoolValue(const std::string& key, bool def);
  // Null when the key is missing.
  static platform::Json GetJsonData(const std::string& key);
  static std::string localJsonString();
  static std::string mergeJsonString();

  // Stores and re-merges at once.
  static void SetLocalJsonData(platform::Json data);
  const platform::Json& localJsonData() const { return localJsonData_; }
  const platform::Json& mergeJsonData() const { return mergeJsonData_; }
  // Lasts until the next merge.
  void setMergeJsonData(platform::Json data) { mergeJsonData_ = std::move(data); }
  void trimMergeJsonData();

  // Obtains the package configuration: with no build information the local one; otherwise the
  // host page's (QFBridge's GetOutConfig, when a web bridge is installed) or the remote one under
  // the MD5 of the build information, falling back to the local one on any failure. `action`
  // gets the chosen value; `after` runs exactly once, on a later frame when a request was sent.
  static void RequestConfig(std::function<void(platform::Json)> action, std::function<void()> after);
  static std::optional<std::string> ReadBuildInfo();

  // The desktop configuration the build ships, compiled in.
  static platform::Json shippedConfig();

  // What a downloaded configuration may carry: registered module names only, and http(s) URLs
  // under address keys ("_url", "_addr"); anything else is dropped with a warning.
  static platform::Json sanitizeDownloaded(platform::Json config);

  // The reader of the remote reply: the digest, then the Base64 text rotated by the build
  // information's length; `action` gets the configuration (the local one on any failure).
  static void finishRemote(bool ok, const std::string& text, const std::string& digest, const std::string& buildInfo,
                           const std::function<void(platform::Json)>& action, const std::function<void()>& after);

 protected:
  void Init() override;

 private:
  static platform::Json readLocal();

  platform::Json localJsonData_;
  platform::Json mergeJsonData_;
  Event::QFEventCallBackPtr vexListener_;
};

}  // namespace QFSDK::Base
