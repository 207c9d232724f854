/*
 * Runs start-up as a chain of callbacks: the configuration is loaded, its module list becomes an
 * ordered list of classes, these are created one after another, and startUpClosure then opens the
 * commands and reports success. From then on JsonAPI turns a valid game text into a bus event, and
 * the handlers answer through SendMsgToGame. An answer goes either to a short timer or into
 * responseCacheList, which flush empties only once isSetVersion is set. Listeners are registered
 * in three stages (base, command, after-version), so the commands that are answered here depend on
 * how far the start has come.
 */
#include "sdk/base/QFSdkManager.h"

#include <map>

#include "platform/core/Log.h"
#include "sdk/base/QFChannelInfo.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/QFVex.h"
#include "sdk/base/ad/QFAdvManager.h"
#include "sdk/base/ad/QFAdvRegistry.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/reflecter/QFJSBridge.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"
#include "sdk/tools/QFStorage.h"

namespace QFSDK::Base {

using Cmd = QFConstant::QFCmd;
using Event::QFEvent;
using Event::QFSDKEventDispatcher;
using platform::Json;
using Tools::QFLog;
using Tools::QFTimer;
using Tools::QFTools;

namespace {
constexpr float kDirectDelay = 0.05f;
constexpr float kFlushInterval = 0.1f;
constexpr const char* kNoModuleList = "There are not module_list in config, please check out the package configuration";
constexpr const char* kNotOpened = "vessel引擎暂未开通该功能，如要使用，请联系开发人员!";
constexpr const char* kCommunicationTimeFormat = "yyyy/MM/dd-HH:mm:ss:SSS";

// Gives def for data that is no object, a missing key or a value that is not a string, so handlers
// can read game data unchecked: {"advId": 5} yields "" for "advId".
std::string textOr(const Json& data, const char* key, const std::string& def = "") {
  if (!data.is_object()) return def;
  auto it = data.find(key);
  return it != data.end() && it->is_string() ? it->get<std::string>() : def;
}

std::string configText(const std::string& key) { return QFConfig::getStringValue(key).value_or(""); }

std::string cut(const std::string& s, size_t limit) { return QFTools::cutText(s, limit); }
}  // namespace

const std::vector<std::string>& QFSdkManager::preferredOrder() {
  static const std::vector<std::string> order{"QFModuleWeixin", "QFModuleVivo", "QFModuleHeadLine", "QFModuleOppoQg",
                                              "QFModuleDemo"};
  return order;
}

void QFSdkManager::awake() { QFLog::logInfo(TAG, "QFSdkManager awake"); }

// ---- start-up ----

void QFSdkManager::Init(InitCallback callback, ResponseCallback resCallback) {
  QFLog::setDebug(true);
  QFLog::logInfo(TAG, "init");
  QFSdkManager* self = Instance();
  if (!self) return;
  // Both callbacks are stored before any work starts, because start-up ends by calling
  // initCallback and answers sent on the way need responeCallback.
  self->responeCallback = std::move(resCallback);
  self->initCallback = std::move(callback);
  // Module lists from outside are vetted against the known modules, so list them first.
  QFModuleFactory::ensureListed();
  QFVex::setReportHook([](const std::optional<std::string>& reply, const std::optional<std::string>& failMsg) {
    Statis::QFStatisManager::Instance().reportVexResultWithFailMsg(reply, failMsg.value_or(""));
  });
  Reflecter::QFJSBridge::startWork();
  Tools::QFHttp::Init();
  // Registered before the configuration is requested, so the base channel information can be asked
  // for while start-up is still running.
  self->registerBaseListener();
  self->LoadConfig();
}

void QFSdkManager::LoadConfig() {
  platform::Ptr<QFSdkManager> self = platform::Ptr<QFSdkManager>::from(this);
  // The first callback stores the data, the second goes on to the modules. InitModuleClass reads
  // the module list through QFConfig, so the data must be in place by then.
  QFConfig::RequestConfig([](Json data) { QFConfig::SetLocalJsonData(std::move(data)); },
                          [self] {
                            if (self) self->InitModule();
                          });
}

void QFSdkManager::InitModule() {
  platform::Ptr<QFSdkManager> self = platform::Ptr<QFSdkManager>::from(this);
  InitModuleClass([self] {
    if (self) self->startUpClosure();
  });
}

void QFSdkManager::InitModuleClass(std::function<void()> initSuccessAction) {
  // Matters on a second start: a module that something else still holds would otherwise go on
  // handling events beside its replacement.
  for (auto& m : moduleObjectCache) m->removeListeners();
  moduleObjectCache.clear();

  std::string list = configText("s_sdk_module_list");
  if (list.empty()) {
    // Without modules the SDK still answers its own commands, so the game is let in.
    QFLog::logWarning(TAG, kNoModuleList);
    InitModuleInstance({}, std::move(initSuccessAction));
    return;
  }

  std::vector<std::string> names;
  // Splits at commas: "A,B" gives "A" (start 0, comma 1) and then "B" (start 2, no comma, loop
  // ends). Names are not trimmed, and a trailing comma gives an empty name, which fails the lookup
  // below and is skipped with a warning.
  for (size_t start = 0;;) {
    size_t comma = list.find(',', start);
    names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }

  std::vector<std::pair<std::string, const QFModuleFactory::Entry*>> mapped;
  for (const auto& name : names) {
    const QFModuleFactory::Entry* entry = QFModuleFactory::find(QFModuleFactory::fullNameOf(name));
    if (!entry) {
      QFLog::logWarning(TAG, "Module " + name + " does not exist in config, please check out the package configuration");
      continue;
    }
    // The factory accepts any QFModuleBase class, but only those derived from QFSdkModule may be
    // started from the configured list.
    if (!entry->isSdkModule) {
      QFLog::logError(TAG, "Module " + name + " is illegal");
      continue;
    }
    // A name listed twice is created once, at the place of its first mention.
    bool seen = false;
    for (auto& [n, e] : mapped) seen = seen || n == name;
    if (!seen) mapped.emplace_back(name, entry);
  }

  // Preferred names come first in their fixed order, the rest follow in list order:
  // "QFModuleCDK,QFModuleDemo" creates QFModuleDemo and then QFModuleCDK. The break after erase is
  // needed because the iterator is no longer valid, and it loses nothing because the names in
  // mapped are unique.
  std::vector<const QFModuleFactory::Entry*> creation;
  for (const auto& preferred : preferredOrder()) {
    for (auto it = mapped.begin(); it != mapped.end(); ++it) {
      if (it->first == preferred) {
        creation.push_back(it->second);
        mapped.erase(it);
        break;
      }
    }
  }
  for (auto& [n, e] : mapped) creation.push_back(e);
  InitModuleInstance(std::move(creation), std::move(initSuccessAction));
}

void QFSdkManager::InitModuleInstance(std::vector<const QFModuleFactory::Entry*> moduleKeyList,
                                      std::function<void()> initSuccessAction) {
  // Each call starts one module and leaves the rest to that module's continuation; the empty list
  // ends the chain. A module therefore has to call setConfigSuccess(true) at some point, or
  // neither the modules after it nor startUpClosure get their turn.
  if (moduleKeyList.empty()) {
    QFLog::logInfo(TAG, "全部 module 加载成功");
    if (initSuccessAction) initSuccessAction();
    return;
  }
  const QFModuleFactory::Entry* entry = moduleKeyList.front();
  moduleKeyList.erase(moduleKeyList.begin());
  QFLog::logInfo(TAG, "开始加载 module：" + entry->shortName);
  std::shared_ptr<QFModuleBase> module = entry->make();
  module->create();
  // Must come before OnInitWithAction: a module already configured by create() runs the
  // continuation inside that call, and the later modules would then enter the cache ahead of this
  // one. getAllAdvBaseTypes depends on the module order.
  moduleObjectCache.push_back(module);
  platform::Ptr<QFSdkManager> self = platform::Ptr<QFSdkManager>::from(this);
  std::string shortName = entry->shortName;
  // The lambda is mutable because it moves its captured list and action on to the next call. It
  // can do so because a continuation runs just once.
  module->OnInitWithAction([self, shortName, rest = std::move(moduleKeyList), initSuccessAction]() mutable {
    if (!self) return;
    QFLog::logInfo(TAG, "加载成功 module：" + shortName);
    self->InitModuleInstance(std::move(rest), std::move(initSuccessAction));
  });
}

void QFSdkManager::startUpClosure() {
  // Comes before the game-start event and initCallback, so the game can send commands from inside
  // its callback and find them registered.
  registerCommandListeners();
  // A second start keeps the running timer; another one would flush the same queue twice per
  // interval.
  if (!flushTimer_) {
    platform::Ptr<QFSdkManager> self = platform::Ptr<QFSdkManager>::from(this);
    flushTimer_ = QFTimer::callLoop(
        kFlushInterval,
        [self] {
          if (self) self->flush();
        },
        platform::Ptr<platform::Object>::from(this));
  }
  QFVex::startWork();
  Statis::QFStatisManager::startWork();
  Ad::QFAdvManager::startWork();
  QFSDKEventDispatcher::getInstance().dispatchEvent(Cmd::CMD_SDK_ON_GAME_START);
  QFLog::logInfo(TAG, "QFSDK 初始化成功");
  if (initCallback) initCallback(true);
}

std::vector<std::string> QFSdkManager::getAllAdvBaseTypes() {
  std::vector<std::string> types;
  QFSdkManager* self = Instance();
  if (!self) return types;
  for (auto& m : self->moduleObjectCache) {
    auto* sdkModule = dynamic_cast<QFSdkModule*>(m.get());
    if (!sdkModule) continue;
    // Only names of registered ad-owner classes count.
    std::string t = sdkModule->getAdvMainType();
    if (!t.empty() && Ad::QFAdvRegistry::hasOwner(t)) types.push_back(t);
  }
  return types;
}

// ---- command entry and result channel ----

std::string QFSdkManager::loggable(const std::string& text) {
  // The text is parsed first because merely cutting it could leave the start of the save record in
  // the log. Text that is not a JSON object, or carries another command, goes straight to the cut.
  auto parsed = platform::codec::tryParseJson(text);
  if (parsed && parsed->is_object()) {
    auto c = parsed->find("cmd");
    if (c != parsed->end() && c->is_string() && c->get<std::string>() == Cmd::CMD_SET_CLOUD_STORAGE) {
      // The cloud copy is the whole save record: never written to a log.
      Json shown = *parsed;
      if (shown.contains("data")) shown["data"] = "(cloud data left out)";
      return cut(platform::codec::dumpJson(shown), kLogTextLimit);
    }
  }
  return cut(text, kLogTextLimit);
}

void QFSdkManager::JsonAPI(const std::string& requestS) {
  try {
    QFSdkManager* self = Instance();
    // This cleaned text serves both the log and the communication log; the full text is used only
    // for parsing and, cut to 120, in the error message of the catch.
    std::string shown = loggable(requestS);
    QFLog::logInfo(TAG, "requestS = " + shown);
    Json request = platform::codec::parseJson(requestS);
    std::string cmd;
    Json data;
    std::string problem;
    // Only the presence of "data" is checked, not its type: {"cmd":"x"} is refused, while
    // {"cmd":"x","data":null} is passed on. That is why the handlers test the type of e.param
    // themselves.
    if (!request.is_object())
      problem = "the command is not a JSON object";
    else if (!request.contains("cmd") || !request["cmd"].is_string())
      problem = "\"cmd\" is missing or not a text";
    else if (!request.contains("data"))
      problem = "\"data\" is missing";
    if (!problem.empty()) {
      QFLog::logError(TAG, "请求数据不合法: " + problem);
      return;
    }
    cmd = request["cmd"].get<std::string>();
    data = request["data"];
    std::string dataText = cmd == Cmd::CMD_SET_CLOUD_STORAGE ? "(cloud data left out)"
                                                              : cut(platform::codec::dumpJson(data), kLogTextLimit);
    QFLog::logInfo(TAG, "cmd = " + cmd + "; data = " + dataText);
    if (self) self->CacheCommunicationLog(shown);

    // When the dispatch returns false, the game gets code 0 under the result path of its own
    // command. This also covers commands whose listeners are not registered yet, and the answer
    // waits for the version report like the other queued ones.
    if (QFSDKEventDispatcher::getInstance().dispatchEvent(cmd, data)) return;
    QFLog::logWarning(TAG, kNotOpened);
    SendMsgToGame(Cmd::resultPathFor(cmd), Json{{"code", 0}, {"msg", kNotOpened}}, true);
  } catch (const std::exception& e) {
    // Outside input: whatever it does, the game's call returns normally.
    platform::log::error(std::string("QFSDK/") + TAG + ": command failed: " + e.what() +
                         " (command: " + cut(requestS, 120) + ")");
  }
}

void QFSdkManager::CacheCommunicationLog(const std::string& requestS) {
  QFSdkManager* self = Instance();
  if (!self) return;
  Json entry;
  entry["time"] = QFTools::GetTime(kCommunicationTimeFormat);
  entry["log"] = cut(requestS, kLogTextLimit);
  self->communicationLogList.push_back(std::move(entry));
  while (self->communicationLogList.size() > kCommunicationLogSize) self->communicationLogList.pop_front();
}

void QFSdkManager::SendMsgToGame(const std::string& cmd, const Json& data, bool lineUp) {
  QFSdkManager* self = Instance();
  if (!self) return;
  Json envelope;
  envelope["cmd"] = cmd;
  envelope["data"] = data.is_null() ? Json::object() : data;
  // The text is fixed at this moment, so an answer that waits in the queue keeps the values it was
  // built with.
  std::string text = platform::codec::dumpJson(envelope);
  CacheCommunicationLog(loggable(text));
  // A direct answer looks neither at isSetVersion nor at the queue, so it can reach the game ahead
  // of answers queued earlier.
  if (lineUp) {
    self->responseCacheList.push_back(std::move(text));
    return;
  }
  platform::Ptr<QFSdkManager> weak = platform::Ptr<QFSdkManager>::from(self);
  QFTimer::callLater(
      kDirectDelay,
      [weak, text] {
        if (weak) weak->deliver(text);
      },
      platform::Ptr<platform::Object>::from(self));
}

void QFSdkManager::deliver(const std::string& text) {
  // With no callback set the text is dropped, including one that flush has already taken from the
  // queue.
  if (responeCallback) responeCallback(text);
}

void QFSdkManager::flush() {
  if (!isSetVersion) return;
  while (!responseCacheList.empty()) {
    // The text leaves the queue before the game's callback runs, because that callback may send a
    // new command at once. An answer queued that way goes out in the same loop.
    std::string text = std::move(responseCacheList.front());
    responseCacheList.pop_front();
    QFLog::logInfo(TAG, "responseS:" + loggable(text));
    deliver(text);
  }
}

void QFSdkManager::OnApplicationFocus(bool hasFocus) {
  QFLog::logInfo(TAG, hasFocus ? "进入前台" : "进入后台");
  QFSDKEventDispatcher::getInstance().dispatchEvent(hasFocus ? Cmd::CMD_SDK_ON_GAME_RESUME
                                                             : Cmd::CMD_SDK_ON_GAME_PAUSE);
}

// ---- listeners ----

void QFSdkManager::listen(const std::string& eventName, std::function<void(QFEvent&)> handler) {
  auto cb = Event::makeCallBack(std::move(handler));
  if (QFSDKEventDispatcher::getInstance().addEventListener(eventName, QFEvent::PRIORITY_ONE, cb))
    listeners_.push_back(cb);
}

// Builds a handler that does nothing once the manager is gone. It uses this, so it works only
// inside member functions. Commas within a call's parentheses are fine, but a bare comma in the
// body would split the macro argument.
#define QF_SELF_HANDLER(body)                                     \
  [self = platform::Ptr<QFSdkManager>::from(this)](QFEvent & e) { \
    if (!self) return;                                            \
    body;                                                         \
  }

void QFSdkManager::registerBaseListener() {
  // Init may run again; the flag keeps the handler from being added a second time. The other two
  // register functions guard themselves in the same way.
  if (baseListening_) return;
  baseListening_ = true;
  listen(Cmd::CMD_GETBASECHANNELINFO, [](QFEvent& e) {
    e.stopDispatch();
    SendMsgToGame(Cmd::RECMD_GETBASECHANNELINFO_RESULT, basePayload(), false);
  });
}

void QFSdkManager::registerCommandListeners() {
  if (commandsListening_) return;
  commandsListening_ = true;
  listen(Cmd::CMD_SERVERSION, QF_SELF_HANDLER(self->onSetVersion(e)));
  listen(Cmd::CMD_POST_BULK_STAT, QF_SELF_HANDLER(self->onPostBulkstat(e)));
  listen(Cmd::CMD_GET_ADV_STATE, QF_SELF_HANDLER(self->onGetAdvState(e)));
}

void QFSdkManager::registerAfterVersionListeners() {
  if (afterVersionListening_) return;
  afterVersionListening_ = true;
  // The change notice is not stopped: the statistics and the ad manager listen to it too.
  listen(Cmd::CMD_SDK_VEX_DID_CHANGE, [](QFEvent&) { SendMsgToGame(Cmd::RECMD_VEXINFO_RESULT, vexChangePayload(), true); });
  listen(Cmd::CMD_OPEN_ADV, QF_SELF_HANDLER(self->onOpenAdv(e)));
  listen(Cmd::CMD_CLOSE_ADV, QF_SELF_HANDLER(self->onCloseAdv(e, Cmd::RECMD_CLOSEADV_RESULT, true)));
  listen(Cmd::CMD_CLOSE_NATIVE_ADV, QF_SELF_HANDLER(self->onCloseAdv(e, Cmd::RECMD_CLOSENATIVEADV_RESULT, false)));
  listen(Cmd::CMD_CLICK_NATIVE_ADV, QF_SELF_HANDLER(self->onClickNativeAdv(e)));
}

#undef QF_SELF_HANDLER

void QFSdkManager::onSetVersion(QFEvent& e) {
  e.stopDispatch();
  // From here flush may deliver. Answers already waiting go out before the channel information,
  // which joins the queue only when the vex string arrives.
  isSetVersion = true;
  platform::Ptr<QFSdkManager> self = platform::Ptr<QFSdkManager>::from(this);
  QFVex::getTrimVexString([self](const std::string&) {
    if (!self) return;
    // Built now, so it carries the settled remote configuration.
    SendMsgToGame(Cmd::RECMD_CHANNELINFO_RESULT, channelPayload(), true);
    // Follows the channel information, so a change notice handled here cannot queue its vex result
    // ahead of it.
    self->registerAfterVersionListeners();
  });
}

void QFSdkManager::onPostBulkstat(QFEvent& e) {
  e.stopDispatch();
  std::vector<std::string> items;
  // Strings are taken as they are and other values as their JSON text, so the number 5 becomes
  // "5". Data that is not an array leaves the list empty, and the result of the post still decides
  // the answer.
  if (e.param.is_array()) {
    for (const auto& v : e.param) items.push_back(v.is_string() ? v.get<std::string>() : platform::codec::dumpJson(v));
  }
  bool ok = Statis::QFStatisManager::postStatisTypeNameData(items);
  SendMsgToGame(Cmd::RECMD_POSTBULKSTAT_RESULT,
                ok ? Json{{"code", 1}, {"msg", "success"}} : Json{{"code", 0}, {"msg", "failed"}}, true);
}

void QFSdkManager::onGetAdvState(QFEvent& e) {
  e.stopDispatch();
  // Each requested id becomes a key with the ready state, without a lookup in the ad manager. An
  // id that is not a string uses its JSON text as key, a repeated id appears once, and a missing
  // list gives {}.
  Json states = Json::object();
  if (e.param.is_object()) {
    auto ids = e.param.find("advIds");
    if (ids != e.param.end() && ids->is_array()) {
      for (const auto& id : *ids)
        states[id.is_string() ? id.get<std::string>() : platform::codec::dumpJson(id)] =
            QFConstant::ADV_PRELOAD_STATE_READY;
    }
  }
  Json answer;
  answer["states"] = std::move(states);
  answer["userData"] = textOr(e.param, "userData");
  SendMsgToGame(Cmd::RECMD_GETADVSTATE_RESULT, answer, true);
}

void QFSdkManager::onOpenAdv(QFEvent& e) {
  e.stopDispatch();
  // The callback may run after the event is gone, so it captures its own copy of the request.
  Json request = e.param;
  std::string advId = textOr(request, "advId");
  Ad::QFAdvManager::openAdv(advId, request, [request](Ad::QFAdvItem& item) {
    bool success = item.state() == Ad::QFAdvItem::ItemState::success;
    Json answer;
    answer["code"] = success ? 1 : 0;
    answer["msg"] = success ? "成功" : "失败";
    answer["advId"] = item.advId;
    answer["tag"] = item.tag;
    answer["userData"] = textOr(request, "userData");
    if (success) {
      answer["type"] = textOr(request, "type");
      answer["rewardType"] = textOr(request, "rewardType");
    }
    SendMsgToGame(Cmd::RECMD_OPENADV_RESULT, answer, true);
    // A successful ad gives two messages, the open result and then the reward, and the queue keeps
    // that order. A failed one gives only the open result, without type and rewardType.
    if (success) {
      Json reward;
      reward["code"] = 1;
      reward["msg"] = "成功";
      reward["advId"] = item.advId;
      reward["tag"] = item.tag;
      reward["userData"] = textOr(request, "userData");
      SendMsgToGame(Cmd::RECMD_REWARDADV_RESULT, reward, true);
    }
  });
}

namespace {
Json closePayload(const Json& request) {
  std::string advId = textOr(request, "advId");
  Json answer;
  answer["code"] = 1;
  answer["msg"] = "成功";
  answer["advId"] = advId;
  // Without a text under "tag" the ad id stands in: advId "a1" alone gives tag "a1". A tag that is
  // present but empty stays empty.
  answer["tag"] = textOr(request, "tag", advId);
  answer["userData"] = textOr(request, "userData");
  return answer;
}
}  // namespace

void QFSdkManager::onCloseAdv(QFEvent& e, const char* resultCmd, bool readCloseType) {
  e.stopDispatch();
  // closeType counts only for CMD_CLOSE_ADV, where 1 passes true to closeAdv; a missing value
  // counts as 0. The native command always passes false.
  int closeType = readCloseType ? QFTools::getIntValue(e.param, "closeType", 0) : 0;
  Ad::QFAdvManager::closeAdv(textOr(e.param, "advId"), closeType == 1);
  SendMsgToGame(resultCmd, closePayload(e.param), true);
}

void QFSdkManager::onClickNativeAdv(QFEvent& e) {
  e.stopDispatch();
  Ad::QFAdvManager::clickAdv(textOr(e.param, "advId"));
  SendMsgToGame(Cmd::RECMD_CLICKNATIVEADV_RESULT, closePayload(e.param), true);
}

// ---- payloads ----

Json QFSdkManager::basePayload() {
  auto merged = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::merge);
  Json p;
  p["appName"] = merged->appName;
  p["gameName"] = Tools::QFUserDevice::gameName();
  p["gameLanguage"] = merged->gameLanguage;
  p["channelName"] = merged->channelName;
  // Only mode 1 turns the notice on; a missing setting counts as 0 and any other number is off
  // too. The age level below follows the same rule.
  p["isShowLicenceInfo"] = QFConfig::getIntValue("i_sdk_licence_info_mode", 0) == 1;
  p["licenceInfo"] = configText("s_sdk_licence_info");
  p["isShowAgeLevelInfo"] = QFConfig::getIntValue("i_sdk_age_level_info_mode", 0) == 1;
  p["ageLevelInfo"] = configText("s_sdk_age_level_info");
  return p;
}

Json QFSdkManager::channelPayload() {
  auto merged = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::merge);
  Json payInfo = QFConfig::GetJsonData("o_sdk_pay_info");
  Json p;
  p["appName"] = merged->appName;
  p["cardType"] = merged->cardType;
  p["isPayEnabled"] = merged->isPayEnabled;
  // A missing pay setting is sent as {} rather than null, as SendMsgToGame does for the data as a
  // whole.
  p["payInfo"] = payInfo.is_null() ? Json::object() : payInfo;
  p["isShareEnabled"] = merged->isShareEnabled;
  p["isSupportRecordShare"] = merged->isSupportRecordShare;
  p["isSupportInstallShortcut"] = merged->isSupportInstallShortcut;
  p["isSupportFollowOfficialAccount"] = merged->isSupportFollowOfficialAccount;
  p["isSupportFavoriteGuide"] = merged->isSupportFavoriteGuide;
  p["qfsdkVersion"] = configText("s_sdk_version");
  p["packageVersion"] = configText("s_sdk_app_version_name");
  p["vexChannelId"] = QFVex::vexChannelId();
  p["vexInfo"] = QFVex::mergeJsonString();
  p["uuid"] = Tools::QFUserDevice::uuid();
  p["gameLanguage"] = merged->gameLanguage;
  // From here on the values are constants, not settings. Three of them, isShowUrlAdIcon,
  // isQFMoreGame and isSupportJumpList, are sent again with configured values by vexChangePayload.
  p["isThirdExit"] = false;
  p["isAbout"] = false;
  p["isMoreGame"] = false;
  p["isQFMoreGame"] = false;
  p["sdcardPath"] = "";
  p["isShowUrlAdIcon"] = false;
  p["cdkChannelId"] = "";
  p["isJumpLeisureEnabled"] = false;
  p["isUseSdkRank"] = false;
  p["isSupportClipboardData"] = false;
  p["isSupportFindMinigames"] = false;
  p["findMinigamesImageUrl"] = "";
  p["isSupportRecommendationBtn"] = false;
  p["is4399Watermark"] = false;
  p["referenceBannerHeight"] = 0;
  p["channelUserId"] = "";
  p["isNewUser"] = false;
  p["loginDays"] = 0;
  p["isSupportChannelMoreGameBox"] = false;
  p["isSupportChannelBlockAd"] = false;
  p["isSupportJumpList"] = false;
  p["isSupportSubscribe"] = false;
  p["isSupportGridAd"] = false;
  p["isSupportVideoRank"] = false;
  p["customerServiceInfo"] = Json::array();
  p["isSupportContentSecurityCheck"] = false;
  p["appIdOrPkgName"] = "";
  p["isSupportVibrate"] = false;
  p["isSupportOpenUrl"] = false;
  return p;
}

Json QFSdkManager::vexChangePayload() {
  Json p;
  // The three flags only say whether the setting holds any text; the text itself is not checked,
  // and a missing setting reads as empty and gives false.
  p["isShowUrlAdIcon"] = !configText("s_sdk_adv_h5_url").empty();
  p["isQFMoreGame"] = !configText("s_sdk_qf_more_game_url").empty();
  p["isSupportJumpList"] = !configText("s_sdk_inner_promotion_data").empty();
  p["vexInfo"] = QFVex::mergeJsonString();
  return p;
}

}  // namespace QFSDK::Base
