// Client of the maker's remote-configuration service: per game, channel and version a flat set of
// settings laid over the package's local default ("t_sdk_vex_default_vex"). Values arrive as texts
// and are converted by key prefix ("i_" whole number, "t_"/"o_" JSON, others text). The first
// answer, refusal or failure settles the configuration; a failed request (also a reply that is no
// JSON) is retried every 30 s until one is answered; each accepted reply dispatches
// "/sdk/vex_will_change" and "/sdk/vex_did_change".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/tools/QFSingleton.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Base {

class QFVex : public Tools::QFSingleton<QFVex> {
 public:
  static constexpr const char* TAG = "Base/QFVex";
  static constexpr float kRetrySeconds = 30.0f;
  using TrimCallback = std::function<void(const std::string& mergeJson)>;
  // Where every outcome goes (the SDK statistics): the accepted reply text, or the fail message.
  using ReportHook = std::function<void(const std::optional<std::string>& reply, const std::optional<std::string>& failMsg)>;

  static void startWork();
  // Called with the merged configuration once it is settled (at once when it already is).
  static void getTrimVexString(TrimCallback callback);
  static std::string mergeJsonString();
  static std::string localJsonString();
  static std::string serviceJsonString();
  static platform::Json GetJsonData(const std::string& key);
  static std::optional<std::string> getStringValue(const std::string& key);
  static bool getBoolValue(const std::string& key, bool def);
  static int getIntValue(const std::string& key, int def);

  // Package keys, "" when missing.
  static std::string vexGameId();
  static std::string vexChannelId();
  static std::string vexVersion();

  static void setReportHook(ReportHook hook);

  const platform::Json& localJsonData() const { return localJsonData_; }
  const platform::Json& serviceJsonData() const { return serviceJsonData_; }
  const platform::Json& mergeJsonData() const { return mergeJsonData_; }
  bool trimedVex() const { return trimedVex_; }
  void setLocalJsonData(platform::Json data);
  // Announces the change around the merge.
  void setServiceJsonData(platform::Json data);
  // Once true it stays true; releases the waiting callbacks.
  void setTrimedVex(bool value);
  void trimMergeJsonData();

  // The request being retried, for tests.
  bool retryScheduled() const;
  // The reply reader: the remote configuration service's answer (success: the transfer arrived).
  void onReply(bool success, const std::string& text);

 protected:
  void Init() override;

 private:
  void requestServiceVex();
  void report(const std::optional<std::string>& reply, const std::optional<std::string>& failMsg);

  platform::Json localJsonData_;
  platform::Json serviceJsonData_;
  platform::Json mergeJsonData_ = platform::Json::object();
  bool trimedVex_ = false;
  std::vector<TrimCallback> callbackList_;
  std::shared_ptr<Tools::QFTimer> retry_;
  ReportHook reportHook_;
};

}  // namespace QFSDK::Base
