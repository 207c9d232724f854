/*
 * Turns the game's gift-code command into one HTTP request and one answer. The listener takes the
 * event, requestUseCdk() checks the inputs and sends the query, and onReply() reduces the
 * service's reply to either goods or an error. answerOf() then shapes that outcome for the game.
 * Every path ends in a single call of the action, which the game's answer depends on.
 */
#include "sdk/modules/QFModuleCDK/QFModuleCDK.h"

#include "sdk/base/QFConfig.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/QFEndpoints.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/base/QFVex.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"

namespace QFSDK::Modules::QFModuleCDK {

using Base::QFConfig;
using Cmd = Base::QFConstant::QFCmd;
using platform::Json;
using Tools::QFError;
using Tools::QFLog;

namespace {
// A value that is not a string counts as missing, so a numeric userId yields an empty text.
std::string text(const Json& data, const char* key) {
  if (!data.is_object()) return {};
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string textForm(const Json& v) { return v.is_string() ? v.get<std::string>() : platform::codec::dumpJson(v); }
}  // namespace

void QFModuleCDK::OnInitModule() {
  AddListener(Cmd::CMD_USE_CDKEY, Event::QFEvent::PRIORITY_ONE, [this](Event::QFEvent& e) {
    // Stopped before the request goes out: listeners further down the list do not see the command.
    e.stopDispatch();
    requestUseCdk(e.param, [](const std::optional<QFError>& err, const Json& data) {
      QFLog::logInfo(TAG, std::string("isLogin:") + (err ? "False" : "True") + ":" +
                              (data.is_null() ? std::string() : platform::codec::dumpJson(data)));
      Base::QFSdkManager::SendMsgToGame(Cmd::CMD_USE_CDKEY, answerOf(err, data), true);
    });
  });
}

Json QFModuleCDK::answerOf(const std::optional<QFError>& err, const Json& data) {
  Json answer;
  // The game gets only 1 or 0; the reason travels in "message".
  answer["code"] = err ? 0 : 1;
  answer["message"] = err ? err->errMsg() : std::string("兑换成功");
  if (!err) answer["data"] = data;
  return answer;
}

void QFModuleCDK::requestUseCdk(const Json& jsonData, Action action) {
  // The built-in address is used only when the setting yields no value; an empty text stays empty
  // and fails the check below.
  std::string url = QFConfig::getStringValue("s_sdk_cdk_url").value_or(Base::QFEndpoints::cdkUrl());
  std::string appId = QFConfig::getStringValue("s_sdk_cdk_app_id").value_or("");
  std::string userId = text(jsonData, "userId");
  std::string code = text(jsonData, "cdkStr");
  // A missing userId or code ends here too, with the same error, before any request is made.
  if (url.empty() || appId.empty() || userId.empty() || code.empty()) {
    action(QFError(0, kConfigError, ""), nullptr);
    return;
  }
  // The query builder encodes every key and value, so a typed code cannot add query keys.
  Tools::QFHttp::Dictionary query{
      {"userId", userId}, {"cdkStr", code}, {"appId", appId}, {"channelId", Base::QFVex::vexChannelId()}};
  Tools::QFHttp::GetRequest(url, query, [action](bool ok, const std::string& text) { onReply(ok, text, action); });
}

void QFModuleCDK::onReply(bool ok, const std::string& reply, const Action& action) {
  if (!ok) {
    QFLog::logInfo(TAG, "requestUseCdk fail");
    action(QFError(0, reply.empty() ? kNetworkFailed : reply, ""), nullptr);
    return;
  }
  QFLog::logInfo(TAG, "requestUseCdk success");
  auto parsed = platform::codec::tryParseJson(reply);
  if (!parsed || !parsed->is_object()) {
    QFLog::logWarning(TAG, "gift-code reply is not a JSON object");
    action(QFError(0, kNoResult, ""), nullptr);
    return;
  }
  const Json& r = *parsed;
  // The service says "0" for success where the game expects "1"; a missing code is a failure.
  std::string code = "0";
  // A "code" of "0" becomes "1"; a text such as "5" is kept and fails below. A code that is not a
  // string leaves the "0", also a failure.
  if (auto c = r.find("code"); c != r.end() && c->is_string()) code = c->get<std::string>() == "0" ? "1" : c->get<std::string>();

  // The goods come as "message", often a text holding the JSON list.
  Json data;
  bool hasData = false;
  // "message" wins when both keys are present.
  if (auto m = r.find("message"); m != r.end()) {
    data = *m;
    hasData = true;
  } else if (auto d = r.find("data"); d != r.end()) {
    data = *d;
    hasData = true;
  }
  if (hasData && data.is_string()) {
    auto inner = platform::codec::tryParseJson(data.get<std::string>());
    // Only a list replaces the text: "[1,2]" becomes an array, while plain words stay as they are
    // and can serve as the failure reason.
    if (inner && inner->is_array()) data = *inner;
  }
  if (hasData && code == "1") {
    action(std::nullopt, data);
    return;
  }
  // On failure the same field carries the reason, and a non-text value is sent as its JSON. A
  // reply with neither field fails even if its code was "0".
  action(QFError(0, hasData ? textForm(data) : std::string(kNoResult), ""), nullptr);
}

}  // namespace QFSDK::Modules::QFModuleCDK
