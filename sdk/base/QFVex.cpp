/*
 * Holds the package defaults, the last accepted reply and the merge built from both; the typed
 * getters read the merge alone. startWork either settles on the defaults or sends a request, whose
 * answer onReply sorts into accepted, refused or failed. An accepted reply is stored and merged
 * before setTrimedVex releases the waiting callbacks, so they receive the new values. A failed
 * request settles with the values at hand and is sent again later.
 */
#include "sdk/base/QFVex.h"

#include "platform/codec/Number.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFEndpoints.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFStorage.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Base {

using platform::Json;
using Tools::QFLog;
using Tools::QFTools;

namespace {
// Service data is null until a reply is accepted, so null is written as an empty object.
std::string jsonText(const Json& j) { return j.is_null() ? "{}" : platform::codec::dumpJson(j); }

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  size_t b = s.find_first_not_of(ws);
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
}  // namespace

void QFVex::Init() {
  QFLog::logInfo(TAG, "QFVex Init");
  Json local = QFConfig::GetJsonData("t_sdk_vex_default_vex");
  localJsonData_ = local.is_null() ? Json::object() : local;
  trimMergeJsonData();
}

// Rebuilds the merge from scratch. Service entries replace local ones before conversion: with a
// local i_x of "5" and a service i_x that fails to parse, the key is left out and the 5 does not
// come back.
void QFVex::trimMergeJsonData() {
  QFLog::logInfo(TAG, "trimMergeJsonData");
  Json combined = localJsonData_.is_object() ? localJsonData_ : Json::object();
  if (serviceJsonData_.is_object())
    for (auto it = serviceJsonData_.begin(); it != serviceJsonData_.end(); ++it) combined[it.key()] = it.value();
  Json merged = Json::object();
  for (auto it = combined.begin(); it != combined.end(); ++it) {
    // Values that are not texts are dropped without a warning, so a numeric code in the reply
    // stays out of the merge.
    if (!it.value().is_string()) continue;
    const std::string& key = it.key();
    const std::string& text = it.value().get_ref<const std::string&>();
    // A key shorter than two characters becomes its own prefix and is kept as text.
    std::string prefix = key.substr(0, 2);
    if (prefix == "i_") {
      if (auto n = platform::codec::parseInt(trim(text))) {
        merged[key] = *n;
        continue;
      }
    } else if (prefix == "t_" || prefix == "o_") {
      if (auto j = platform::codec::tryParseJson(trim(text))) {
        merged[key] = std::move(*j);
        continue;
      }
    } else {
      merged[key] = text;
      continue;
    }
    QFLog::logWarning(TAG, "conversion fail: key:" + key + " value:" + text);
  }
  mergeJsonData_ = std::move(merged);
}

void QFVex::setLocalJsonData(Json data) {
  localJsonData_ = std::move(data);
  trimMergeJsonData();
}

void QFVex::setServiceJsonData(Json data) {
  serviceJsonData_ = std::move(data);
  auto& bus = Event::QFSDKEventDispatcher::getInstance();
  // Handlers of this event still read the old merge, though the service data is already the new
  // reply; handlers of the second event read the new merge.
  bus.dispatchEvent("/sdk/vex_will_change");
  trimMergeJsonData();
  QFLog::logInfo(TAG, "vex_did_change");
  bus.dispatchEvent("/sdk/vex_did_change");
}

void QFVex::setTrimedVex(bool value) {
  if (!value) return;  // no way back
  // Set before the loop, so a callback that calls getTrimVexString is answered at once instead of
  // being queued. Each callback leaves the list before it runs, so a nested call cannot run it
  // twice.
  trimedVex_ = true;
  while (!callbackList_.empty()) {
    TrimCallback cb = std::move(callbackList_.front());
    callbackList_.erase(callbackList_.begin());
    if (cb) cb(jsonText(mergeJsonData_));
  }
}

void QFVex::startWork() {
  auto& v = Instance();
  QFLog::logInfo(TAG, "QFVex startWork");
  // With the switch on, no request is sent and the waiting callbacks get the merge as it stands.
  if (QFConfig::getBoolValue("s_common_close_vex", false)) {
    QFLog::logInfo(TAG, "service vex is unavailable!");
    v.setTrimedVex(true);
    return;
  }
  v.requestServiceVex();
}

void QFVex::requestServiceVex() {
  std::string address = QFConfig::getStringValue("s_sdk_vex_addr").value_or(QFEndpoints::vexUrl());
  Tools::QFHttp::Dictionary query = {
      {"gameid", vexGameId()},
      {"version", vexVersion()},
      {"qudao", vexChannelId()},
      {"uid", Tools::QFUserDevice::uuid()},
  };
  Tools::QFHttp::GetRequest(address, query, [](bool ok, const std::string& text) {
    // A test reset between request and answer drops the answer with the transfer.
    QFVex::Instance().onReply(ok, text);
  });
}

void QFVex::onReply(bool success, const std::string& text) {
  std::optional<Json> reply;
  std::string failure = text;
  if (success) {
    reply = platform::codec::tryParseJson(text);
    // A reply that is not a JSON object cannot be merged: handled as a failed request, so the
    // configuration still settles and the request is repeated.
    if (!reply || !reply->is_object()) {
      reply.reset();
      failure = "reply is not a JSON object";
    }
  }
  if (reply) {
    // A reply without a code counts as accepted because the default is 1. Code -1 also settles the
    // configuration, but leaves the merge unchanged and schedules no retry.
    int code = QFTools::getIntValue(*reply, "code", 1);
    if (code == -1) {
      std::string mess = QFTools::getStringValue(*reply, "mess").value_or("code == -1");
      report(std::nullopt, mess);
    } else {
      setServiceJsonData(*reply);
      report(text, std::nullopt);
    }
    setTrimedVex(true);
    return;
  }
  QFLog::logInfo(TAG, "bulk fail.");
  report(std::nullopt, failure);
  setTrimedVex(true);
  // The waiting callbacks have already been released with the current merge and are not called
  // again; a later accepted reply shows only through the events and the getters.
  retry_ = Tools::QFTimer::callLater(kRetrySeconds, [] { QFVex::Instance().requestServiceVex(); });
}

bool QFVex::retryScheduled() const { return retry_ && retry_->isRunning(); }

void QFVex::report(const std::optional<std::string>& reply, const std::optional<std::string>& failMsg) {
  if (reportHook_) reportHook_(reply, failMsg);
}

void QFVex::setReportHook(ReportHook hook) { Instance().reportHook_ = std::move(hook); }

void QFVex::getTrimVexString(TrimCallback callback) {
  auto& v = Instance();
  if (v.trimedVex_) {
    if (callback) callback(jsonText(v.mergeJsonData_));
  } else {
    v.callbackList_.push_back(std::move(callback));
  }
}

std::string QFVex::mergeJsonString() { return jsonText(Instance().mergeJsonData_); }
std::string QFVex::localJsonString() { return jsonText(Instance().localJsonData_); }
std::string QFVex::serviceJsonString() { return jsonText(Instance().serviceJsonData_); }

// The getters do not wait for the configuration to settle; before that they read the converted
// local defaults.
Json QFVex::GetJsonData(const std::string& key) { return QFTools::GetJsonData(Instance().mergeJsonData_, key); }
std::optional<std::string> QFVex::getStringValue(const std::string& key) {
  return QFTools::getStringValue(Instance().mergeJsonData_, key);
}
bool QFVex::getBoolValue(const std::string& key, bool def) {
  return QFTools::getBoolValue(Instance().mergeJsonData_, key, def);
}
int QFVex::getIntValue(const std::string& key, int def) {
  return QFTools::getIntValue(Instance().mergeJsonData_, key, def);
}

std::string QFVex::vexGameId() { return QFConfig::getStringValue("s_sdk_vex_game_id").value_or(""); }
std::string QFVex::vexChannelId() { return QFConfig::getStringValue("s_sdk_vex_channel_id").value_or(""); }
std::string QFVex::vexVersion() { return QFConfig::getStringValue("s_sdk_vex_version").value_or(""); }

}  // namespace QFSDK::Base
