/*
 * Answers the game's SDK commands with ready-made replies, so the game can run without a real
 * channel. OnInitModule switches on the channel's features, reads the ad mode and ties each
 * command to a function that builds its reply. When a command arrives, its listener stops the
 * event, builds the reply from the request and sends it to the game under the result command. Most
 * replies depend on the request alone; the ad mode, the login and follow flags, the stored cloud
 * data and the time check counter are kept in the module.
 */
#include "sdk/modules/QFModuleDemo/QFModuleDemo.h"

#include "sdk/base/QFChannelInfo.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/QFSdkManager.h"
#include "sdk/modules/QFModuleDemo/QFDemoAds.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Modules::QFModuleDemo {

using Base::QFChannelInfo;
using Cmd = Base::QFConstant::QFCmd;
using platform::Json;
using Tools::QFLog;
using Tools::QFTools;

namespace {
// Works together with the limit below: a server time 400000 ms behind exceeds the allowed 300000
// ms by 100000. It has to stay above the limit for the simulated change to count as one.
constexpr int64_t kServerTimeBehindMs = 400000;
constexpr int64_t kTimeDeferenceLimitMs = 300000;
// This many checks report no change; the one after them is the first to report it.
constexpr int kChecksBeforeChange = 3;

// Gives `def` for a request that is not an object, a missing key or a value that is not a string,
// so reply builders can use it on whatever the game sends. A number is not converted to text.
std::string text(const Json& data, const char* key, const std::string& def = "") {
  if (!data.is_object()) return def;
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : def;
}

// The ad answers carry the request's ad id as it came, whatever its kind.
Json raw(const Json& data, const char* key) {
  // A request that is not an object and a missing key both give JSON null, so the field still
  // appears in the reply.
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? Json(nullptr) : *it;
}
}  // namespace

void QFModuleDemo::OnInitModule() {
  QFLog::logInfo(TAG, "OnInitModule");
  auto channelRecord = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::channel);
  // A reference into the record, so changes reach it directly; channelRecord stays in scope to
  // hold it meanwhile.
  QFChannelInfo& channel = *channelRecord;
  channel.isLoginEnabled = true;
  channel.isShareEnabled = true;
  channel.isSupportRecordShare = true;
  channel.isPayEnabled = true;
  channel.isSupportVibrate = true;
  channel.isSupportOpenUrl = true;
  channel.isSupportFollowOfficialAccount = true;
  channel.isSupportFavoriteGuide = true;
  channel.isSupportInstallShortcut = true;
  channel.appName = "demo";

  // Read once at start: a later configuration change does not switch modes, because the listeners
  // are chosen right below. Only the value 1 turns the mode on, and a missing key counts as 0.
  advMode_ = Base::QFConfig::getIntValue(kAdvModeKey, 0) == 1;
  if (advMode_) {
    QFLog::logInfo(TAG, "ad commands go to the SDK's ad orchestration and the stand-in network");
  } else {
    // Registered only with the ad mode off. These listeners stop the event and reply at once, so
    // with the mode on they would keep the ad commands from the orchestration.
    answer(Cmd::CMD_OPEN_ADV, Cmd::RECMD_OPENADV_RESULT, true, [](auto& m, auto& d) { return m.openAdv(d); });
    answer(Cmd::CMD_CLOSE_ADV, Cmd::RECMD_CLOSEADV_RESULT, true, [](auto& m, auto& d) { return m.closeAdv(d); });
    answer(Cmd::CMD_CLOSE_NATIVE_ADV, Cmd::RECMD_CLOSENATIVEADV_RESULT, true,
           [](auto& m, auto& d) { return m.closeAdv(d); });
    // A click on a native ad gets the reply built by closeAdv, since it carries the same fields:
    // code, message, ad id and user data.
    answer(Cmd::CMD_CLICK_NATIVE_ADV, Cmd::RECMD_CLICKNATIVEADV_RESULT, true,
           [](auto& m, auto& d) { return m.closeAdv(d); });
  }
  // From here on the commands are answered in both modes, including the ad state query further
  // down.
  answer(Cmd::CMD_USER_IS_LOGIN, Cmd::RECMD_USERISLOGIN_RESULT, true, [](auto& m, auto&) { return m.userIsLogin(); });
  answer(Cmd::CMD_USER_LOGIN, Cmd::RECMD_USERLOGIN_RESULT, true, [](auto& m, auto&) { return m.userLogin(true); });
  answer(Cmd::CMD_OPEN_SHARE, Cmd::RECMD_SHARE_RESULT, true, [](auto& m, auto& d) { return m.openShare(d); });
  answer(Cmd::CMD_OPEN_PAY, Cmd::RECMD_OPENPAY_RESULT, true, [](auto& m, auto& d) { return m.openPay(d); });
  answer(Cmd::CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE, Cmd::RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT, true,
         [](auto& m, auto& d) { return m.getFollowOfficialAccountState(d); });
  answer(Cmd::CMD_FOLLOW_OFFICIAL_ACCOUNT, Cmd::RECMD_FOLLOWOFFICIALACCOUNT_RESULT, true,
         [](auto& m, auto& d) { return m.followOfficialAccount(d, true); });
  answer(Cmd::CMD_INSTALL_SHORTCUT, Cmd::RECMD_INSTALLSHORTCUT_RESULT, true,
         [](auto& m, auto& d) { return m.installShortcut(d); });
  answer(Cmd::CMD_RECORDER_GAME_VIDEO, Cmd::RECMD_RECORDERGAMEVIDEO_RESULT, true,
         [](auto& m, auto& d) { return m.recorderGameVideo(d); });
  answer(Cmd::CMD_SHARE_GAME_VIDEO, Cmd::RECMD_SAHREGAMEVIDEO_RESULT, true,
         [](auto& m, auto& d) { return m.ShareGameVideo(d); });
  answer(Cmd::CMD_POST_BULK_STAT, Cmd::RECMD_POSTBULKSTAT_RESULT, true, [](auto& m, auto&) { return m.postBulkStat(); });
  answer(Cmd::CMD_GET_ADV_STATE, Cmd::RECMD_GETADVSTATE_RESULT, true, [](auto& m, auto& d) { return m.getAdvState(d); });
  // The two cloud storage replies are the only ones registered with lineUp false; the flag is
  // passed on unchanged to SendMsgToGame.
  answer(Cmd::CMD_GET_CLOUD_STORAGE, Cmd::RECMD_GET_CLOUD_STORAGE_RESULT, false,
         [](auto& m, auto& d) { return m.GetCloudStorage(d); });
  answer(Cmd::CMD_SET_CLOUD_STORAGE, Cmd::RECMD_SET_CLOUD_STORAGE_RESULT, false,
         [](auto& m, auto& d) { return m.SetCloudStorage(d); });
  answer(Cmd::CMD_CHECK_TIME_CHANGE, Cmd::RECMD_CHECK_TIME_CHANGE, true,
         [](auto& m, auto&) { return m.CheckTimeChange(); });
}

// In ad mode this is the name under which QFDemoAdvBase::registerClasses files the owner, so the
// two must stay the same. The mode is set in OnInitModule, which has to run before the result
// reflects the configuration.
std::string QFModuleDemo::getAdvMainType() const { return advMode_ ? QFDemoAdvBase::kName : ""; }

// Common path of all commands: `build` gets the module and the request's parameters, and what it
// returns is sent as `resultCmd`. A new command needs only one more call in OnInitModule.
void QFModuleDemo::answer(const char* cmd, const char* resultCmd, bool lineUp,
                          std::function<Json(QFModuleDemo&, const Json&)> build) {
  // The listener outlives this call, so it keeps its own copy of the name instead of the caller's
  // pointer.
  std::string result = resultCmd;
  // `this` is captured as a plain pointer, so the listener may run only while the module exists.
  AddListener(cmd, kPriority, [this, result, lineUp, build = std::move(build)](Event::QFEvent& e) {
    // Stopped before the reply is built, so listeners further down the line do not answer the same
    // command a second time.
    e.stopDispatch();
    Base::QFSdkManager::SendMsgToGame(result, build(*this, e.param), lineUp);
  });
}

Json QFModuleDemo::openAdv(const Json& d) const {
  Json a;
  a["code"] = 1;
  a["msg"] = "成功";
  a["advId"] = raw(d, "advId");
  // A tag that is missing or not a string is replaced by the ad id in its original kind: a request
  // with advId 7 and no tag gets 7 for both.
  a["tag"] = d.is_object() && d.contains("tag") && d["tag"].is_string() ? d["tag"] : raw(d, "advId");
  a["userData"] = text(d, "userData");
  a["type"] = text(d, "type");
  a["rewardType"] = text(d, "rewardType");
  return a;
}

Json QFModuleDemo::closeAdv(const Json& d) const {
  Json a;
  a["code"] = 1;
  a["msg"] = "成功";
  a["advId"] = raw(d, "advId");
  a["userData"] = text(d, "userData");
  return a;
}

Json QFModuleDemo::userIsLogin() const {
  Json a;
  // Login replies carry the code as text, "1" or "0", while the other replies here use a number.
  // Code that reads them has to keep the two apart.
  a["code"] = userIsLoginFlag ? "1" : "0";
  a["channelUserId"] = userIsLoginFlag ? "demo_channelUserId" : "";
  return a;
}

Json QFModuleDemo::userLogin(bool) const { return Json{{"code", "1"}}; }

Json QFModuleDemo::openShare(const Json& d) const {
  return Json{{"code", 1}, {"msg", "成功"}, {"userData", text(d, "userData")}};
}

Json QFModuleDemo::openPay(const Json& d) const {
  return Json{{"code", 1}, {"msg", "成功"}, {"payId", text(d, "payId")}, {"userData", text(d, "userData")}};
}

Json QFModuleDemo::getFollowOfficialAccountState(const Json& d) const {
  // The code is 1 either way; the state is in "type", 1 when the flag is set and 2 when it is not.
  return Json{{"code", 1}, {"type", followOfficialAccountState ? 1 : 2}, {"userData", text(d, "userData")}};
}

// Only echoes the request: the follow flag is not changed, so a later state query gives the same
// answer as before.
Json QFModuleDemo::followOfficialAccount(const Json& d, bool) const {
  return Json{{"code", 1}, {"type", text(d, "type")}, {"userData", text(d, "userData")}};
}

Json QFModuleDemo::installShortcut(const Json& d) const {
  return Json{{"code", 1}, {"msg", "成功"}, {"userData", text(d, "userData")}};
}

Json QFModuleDemo::recorderGameVideo(const Json& d) const {
  std::string action = text(d, "action");
  // Each known action has its own code, for example "pause" gives 2; a missing or unknown action
  // gives 0 and the failure message. No recording state is kept, so "stop" succeeds without an
  // earlier "start".
  int code = action == "start" ? 1 : action == "pause" ? 2 : action == "resume" ? 3 : action == "stop" ? 4 : 0;
  // Read as a real channel would; the demo records nothing.
  (void)QFTools::getBoolValue(d, "isRecordVoice", true);
  (void)QFTools::getIntValue(d, "durationTime", 300);
  Json a;
  a["code"] = code;
  a["msg"] = code != 0 ? "模拟成功" : "模拟失败";
  a["action"] = action;
  a["type"] = QFTools::getIntValue(d, "type", 0);
  return a;
}

Json QFModuleDemo::ShareGameVideo(const Json& d) const {
  return Json{{"code", 1}, {"msg", "成功"}, {"userData", text(d, "userData")}};
}

Json QFModuleDemo::postBulkStat() const { return Json{{"code", 1}, {"msg", "success"}}; }

Json QFModuleDemo::getAdvState(const Json& d) const {
  // Starts as an empty object, so a request without a usable "advIds" list gets {} for the states
  // and not null.
  Json states = Json::object();
  if (d.is_object()) {
    auto ids = d.find("advIds");
    if (ids != d.end() && ids->is_array()) {
      // Object keys must be text, so an id of another kind is written out as JSON: the ids 12 and
      // "a" become the keys "12" and "a". A repeated id ends up as one entry. Every id is reported
      // as ready, without a look at any ad.
      for (const auto& id : *ids)
        states[id.is_string() ? id.get<std::string>() : platform::codec::dumpJson(id)] =
            Base::QFConstant::ADV_PRELOAD_STATE_READY;
    }
  }
  Json a;
  a["states"] = std::move(states);
  a["userData"] = text(d, "userData");
  return a;
}

Json QFModuleDemo::GetCloudStorage(const Json& d) const {
  // Returns what the last SetCloudStorage stored, whichever user data the request carries.
  return Json{{"code", 1}, {"msg", "成功"}, {"userData", text(d, "userData")}, {"data", _cloudData}};
}

Json QFModuleDemo::SetCloudStorage(const Json& d) {
  // Replaces the whole stored text, with no merging. If "data" is missing or is not a string, the
  // earlier content is overwritten with an empty text.
  _cloudData = text(d, "data");
  return Json{{"code", 1}, {"msg", "成功"}, {"userData", text(d, "userData")}};
}

// Counting from 0, calls 1 to 3 report no change and the current time. Call 4 makes 4 > 3 true, so
// it reports a change and a time 400000 ms back. The counter is not reset here, so later calls go
// on reporting the change.
Json QFModuleDemo::CheckTimeChange() {
  _checkNum += 1;
  bool changed = _checkNum > kChecksBeforeChange;
  int64_t now = QFTools::GetTimeStamp();
  Json a;
  a["bChange"] = changed;
  a["serverTime"] = changed ? now - kServerTimeBehindMs : now;
  a["timeDeferenceLimit"] = kTimeDeferenceLimitMs;
  return a;
}

}  // namespace QFSDK::Modules::QFModuleDemo
