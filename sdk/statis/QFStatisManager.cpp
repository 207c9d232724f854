/*
 * Builds statistics records, queues them in QFStatisStorage and uploads them in batches. The
 * static post methods resolve a name or code and pass the rest to postBulkstatWithType, which
 * merges SDK and posted items and hands the result to receiveForTypeAndData for storing. Uploads
 * take records from that storage and report the outcome back by batch id. Game pause and resume
 * events drive the online time and the clocks of open levels, while configuration changes go
 * through trimSetting, which has to run before the first record is built.
 */
#include "sdk/statis/QFStatisManager.h"

#include "platform/codec/Json.h"
#include "platform/core/LocalTime.h"
#include "sdk/base/QFChannelInfo.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFConstant.h"
#include "sdk/base/QFEndpoints.h"
#include "sdk/base/QFVex.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "sdk/statis/QFStatisStorage.h"
#include "sdk/tools/QFHttp.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"
#include "sdk/tools/QFStorage.h"

namespace QFSDK::Statis {

using Base::QFChannelInfo;
using Base::QFConfig;
using Base::QFVex;
using Cmd = Base::QFConstant::QFCmd;
using T = QFStatisReportType;
using Tools::QFLog;
using Tools::QFTools;

namespace {
constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr int64_t kMaxLevelSeconds = 1000;
constexpr int64_t kMaxOnlineSeconds = 86400;
constexpr size_t kVexTextLimit = 120;
constexpr int kVexFailReports = 5;

int64_t nowMs() { return platform::LocalTime::nowMilliseconds(); }
std::string configText(const char* key) { return QFConfig::getStringValue(key).value_or(""); }

// Shortens to n characters by stepping over whole UTF-8 sequences, whose length follows from the
// lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three, otherwise four. With n = 2, a
// two-byte letter followed by "ab" gives three bytes.
std::string cutChars(const std::string& s, size_t n) {
  // Counted in UTF-8 characters, so a cut never splits one.
  size_t chars = 0, i = 0;
  while (i < s.size() && chars < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++chars;
  }
  // The last step can pass the end when the text stops inside a sequence, hence the minimum.
  return s.substr(0, std::min(i, s.size()));
}
}  // namespace

void QFStatisManager::startWork() {
  QFStatisManager& self = Instance();
  QFLog::logInfo(TAG, std::string("QFStatisManager startWork:") + (self.isStartStatis ? "True" : "False"));
}

void QFStatisManager::Init() {
  gameStartTimeFormattedStr = QFTools::GetTime(kTimeFormat);
  isGameShowDate = nowMs();
  isGameShow = true;
  auto& bus = Event::QFSDKEventDispatcher::getInstance();
  bus.addEventListener(Cmd::CMD_SDK_VEX_DID_CHANGE, Event::QFEvent::PRIORITY_TWO,
                       Event::makeCallBack([](Event::QFEvent&) { Instance().trimSetting(); }));
  bus.addEventListener(Cmd::CMD_SDK_ON_GAME_RESUME, Event::QFEvent::PRIORITY_TWO,
                       Event::makeCallBack([](Event::QFEvent&) { Instance().applicationWillEnterForeground(); }));
  bus.addEventListener(Cmd::CMD_SDK_ON_GAME_PAUSE, Event::QFEvent::PRIORITY_TWO,
                       Event::makeCallBack([](Event::QFEvent&) { Instance().applicationWillResignActive(); }));
  // Settings come before the start record: it carries qfsdkVersion, and its id and storing depend
  // on statisAppid and isStartStatis.
  trimSetting();
  postBulkstatWithType(T::startGame, {gameStartTimeFormattedStr});
  tryUploadToServer();
}

// Rereads the configuration, at start and after each change of the remote configuration. It can
// run repeatedly: a running timer is kept, not doubled. Switching off stops the timer and new
// records, but leaves queued ones stored, and a pause still tries to upload them.
void QFStatisManager::trimSetting() {
  isStartStatis = QFConfig::getIntValue("i_sdk_bulkstat_mode", 0) != 0;
  statisAppid = configText("s_sdk_bulkstat_game_id");
  qfsdkVersion = configText("s_sdk_version");
  accountAddr = QFConfig::getStringValue("s_sdk_bulkstat_url").value_or(Base::QFEndpoints::bulkstatUrl());
  isBulkstatEncrypt = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::channel)->isSupportBulkstatEncrypt;
  if (isStartStatis) {
    if (!timer) timer = Tools::QFTimer::callLoop(kUploadInterval, [] { Instance().tryUploadToServer(); });
  } else if (timer) {
    timer->stop();
    timer.reset();
  }
}

// Refuses an empty list or an unknown name; otherwise the first item is stripped and only the rest
// counts as posted data.
bool QFStatisManager::postStatisTypeNameData(const std::vector<std::string>& data) {
  if (data.empty()) return false;
  auto& names = QFStatisEnum::StatisReportNameDic();
  auto it = names.find(data.front());
  if (it == names.end()) return false;
  return Instance().postBulkstatWithType(it->second, std::vector<std::string>(data.begin() + 1, data.end()));
}

bool QFStatisManager::postBulkStat(const std::vector<std::string>& data) {
  if (data.empty()) return false;
  auto& codes = QFStatisEnum::StatisReportTypeDic();
  auto it = codes.find(data.front());
  if (it == codes.end()) return false;
  return Instance().postBulkstatWithType(it->second, std::vector<std::string>(data.begin() + 1, data.end()));
}

// Prepares the SDK items for the type, then merges them with the posted items. True means the
// record could be laid out, not that it was stored: with statistics off it is dropped afterwards,
// though level starts and ends are still tracked. False means an unknown type, a level posted out
// of order or too few items.
bool QFStatisManager::postBulkstatWithType(QFStatisReportType type, std::vector<std::string> data) {
  std::vector<int> positions = QFStatisEnum::StanceFromStatisReportType(type);
  if (positions.empty()) {
    QFLog::logWarning(TAG, "QFStatisReportType type错误");
    return false;
  }
  // Common order: time, device id, an empty item, configuration version, SDK version, channel id.
  // The cases below adjust this list to the number of positions of their type.
  std::vector<std::string> sdk{QFTools::GetTime(kTimeFormat), Tools::QFUserDevice::uuid(), "",
                               QFVex::vexVersion(), qfsdkVersion, QFVex::vexChannelId()};
  switch (type) {
    case T::startGame: {
      auto channel = QFChannelInfo::getTypeInfo(QFChannelInfo::Type::channel);
      // The current time is left out because position 0 is free for the posted start time; these
      // sixteen items fill positions 1 to 16.
      sdk = {sdk[1], sdk[2], std::string(), "", configText("s_game_name"), QFVex::vexGameId(), "",
             QFVex::vexChannelId(), QFVex::vexVersion(), channel->osVersionMessage, "gameStart", "", qfsdkVersion,
             channel->equipmentModel, "", channel->appName};
      break;
    }
    case T::payInfo:
    case T::advInfo:
    case T::vexRequest: sdk.pop_back(); break;
    // Index 5 is the channel id, which this type has no position for.
    case T::onlineTime: sdk.erase(sdk.begin() + 5); break;
    case T::levelStart: {
      if (data.empty()) {
        QFLog::logWarning(TAG, "没有关卡名");
        return false;
      }
      const std::string& level = data[0];
      // A level stays open until it is completed with "1" or "0", so a second start before that is
      // refused and the first start time is kept.
      if (levelStartMsgList.count(level)) {
        QFLog::logWarning(TAG, "该关卡已经开始");
        return false;
      }
      levelStartMsgList[level] = nowMs();
      // The third posted item is remembered for the records a pause posts; "0" stands in when it
      // is absent.
      level_2_isGuide[level] = data.size() >= 3 ? data[2] : "0";
      break;
    }
    case T::levelComplete: {
      if (data.size() < 2) {
        QFLog::logWarning(TAG, "没有关卡名");
        return false;
      }
      const std::string level = data[0];
      const std::string pass = data[1];
      auto it = levelStartMsgList.find(level);
      if (it == levelStartMsgList.end()) {
        QFLog::logWarning(TAG, "该关卡并未开始");
        return false;
      }
      int64_t seconds = (nowMs() - it->second) / 1000;
      // Local time can jump, so a negative or overlong span counts as 0: 1000 seconds are kept,
      // 1001 become 0.
      int64_t duration = seconds >= 0 && seconds <= kMaxLevelSeconds ? seconds : 0;
      // Other values, such as the "pause" posted by applicationWillResignActive, leave the level
      // open so that it can be completed later.
      if (pass == "1" || pass == "0") {
        levelStartMsgList.erase(level);
        level_2_isGuide.erase(level);
      }
      // Index 3 makes the duration the fourth SDK item, which lands at position 11 of the record.
      sdk.insert(sdk.begin() + 3, std::to_string(duration));
      break;
    }
    default: break;
  }

  std::vector<std::string> updata;
  size_t pi = 0, si = 0, di = 0;
  // Fills the record from left to right: if its length equals the next SDK position an SDK item
  // goes in, otherwise a posted one. For payInfo (0, 1, 2, 7, 8) that gives three SDK items, four
  // posted, two SDK, then any further posted items; with only three posted items the record fails
  // at index 6.
  while (si < sdk.size() || di < data.size()) {
    if (pi >= positions.size()) {
      // Positions used up: the rest of the posted items follow.
      while (di < data.size()) updata.push_back(data[di++]);
      break;
    }
    if (positions[pi] == static_cast<int>(updata.size())) {
      if (si >= sdk.size()) {
        QFLog::logWarning(TAG, "SDK上传占位出错");
        return false;
      }
      updata.push_back(sdk[si++]);
      ++pi;
    } else {
      if (di >= data.size()) {
        QFLog::logWarning(TAG, "GAME上传占位出错");
        return false;
      }
      updata.push_back(data[di++]);
    }
  }
  QFLog::logInfo(TAG, "数据验证成功");
  receiveForTypeAndData(type, updata);
  return true;
}

void QFStatisManager::receiveForTypeAndData(QFStatisReportType type, const std::vector<std::string>& updata) {
  if (!isStartStatis) {
    QFLog::logInfo(TAG, "QFStatisManager 未开启");
    return;
  }
  platform::Json record;
  // The id joins the application id and the type code: "77" and advInfo would give "77-3".
  record["typeid"] = statisAppid + "-" + QFStatisEnum::GetStringFromStatisReportType(type);
  record["updata"] = updata;
  QFStatisStorage::Instance().saveItems({platform::codec::dumpJson(record)});
}

// Sends at most one batch per call: with 250 records waiting, successive calls take 100, 100 and
// 50. Records of a batch still under way are not counted or taken again, so calls may overlap.
void QFStatisManager::tryUploadToServer() {
  auto& storage = QFStatisStorage::Instance();
  size_t n = std::min<size_t>(QFStatis_bulkstat_max_count, storage.cacheNum());
  if (n == 0) return;
  QFStatisStorage::Batch batch = storage.popItems(n);
  if (batch.items.empty()) return;
  // The stored items are already JSON texts, so joining them with commas inside brackets forms the
  // array without parsing them.
  std::string body = "[";
  for (size_t i = 0; i < batch.items.size(); ++i) {
    if (i) body += ",";
    body += batch.items[i];
  }
  body += "]";
  QFLog::logInfo(TAG, "postString:" + cutChars(body, 512));
  // The callbacks capture the id alone, since the batch is local to this call. Success removes its
  // records from storage; failure makes them wait again.
  int64_t id = batch.id;
  if (isBulkstatEncrypt) {
    Tools::QFHttp::PostEncryption(accountAddr, body, [id](bool ok, const std::string&) {
      QFLog::logInfo(TAG, ok ? "加密上报成功" : "加密上报失败");
      if (ok) QFStatisStorage::Instance().commit(id);
      else QFStatisStorage::Instance().requeue(id);
    });
  } else {
    Tools::QFHttp::PostRequest(accountAddr, Tools::QFHttp::Dictionary{{"updata", body}},
                               [id](bool ok, const std::string&) {
                                 QFLog::logInfo(TAG, ok ? "普通上报成功" : "普通上报失败");
                                 if (ok) QFStatisStorage::Instance().commit(id);
                                 else QFStatisStorage::Instance().requeue(id);
                               });
  }
}

void QFStatisManager::applicationWillResignActive() {
  // A repeated pause is ignored, so the same stretch of play is not reported twice.
  if (!isGameShow) return;
  isGameShow = false;
  int64_t seconds = (nowMs() - isGameShowDate) / 1000;
  // The online time covers only the stretch since the start or last resume; a negative span or one
  // above a day counts as 0.
  if (seconds < 0 || seconds > kMaxOnlineSeconds) seconds = 0;
  postBulkstatWithType(T::onlineTime, {gameStartTimeFormattedStr, std::to_string(seconds)});
  // The names are copied first because postBulkstatWithType works on levelStartMsgList and can
  // erase from it, which would upset a loop over the map.
  std::vector<std::string> open;
  for (auto& [level, t] : levelStartMsgList) open.push_back(level);
  for (const auto& level : open) {
    auto g = level_2_isGuide.find(level);
    // Eight items are needed to fill positions 3 to 10 ahead of the duration at 11, hence the
    // empty ones.
    postBulkstatWithType(T::levelComplete,
                         {level, "pause", "", "", "", "", "", g == level_2_isGuide.end() ? "0" : g->second});
  }
  tryUploadToServer();
}

void QFStatisManager::applicationWillEnterForeground() {
  if (isGameShow) return;
  isGameShow = true;
  isGameShowDate = nowMs();
  // Open levels restart their clocks so time in the background is not counted. A level paused
  // after 30 seconds and finished 20 seconds after the resume reports 30, then 20.
  for (auto& [level, t] : levelStartMsgList) t = isGameShowDate;
}

void QFStatisManager::reportVexResultWithFailMsg(const std::optional<std::string>& vexString,
                                                 const std::string& failMsg) {
  std::string status, failText, vex;
  if (vexString && !vexString->empty()) {
    status = "success";
    vex = cutChars(*vexString, kVexTextLimit);
  } else {
    failText = cutChars(failMsg, kVexTextLimit);
    // Counted per shortened text: the first five failures with the same text are reported, later
    // ones are dropped while the program runs.
    int& count = vexFailMsgCountMap[failText];
    if (count >= kVexFailReports) return;
    count += 1;
    status = "failed";
  }
  postStatisTypeNameData({"vexRequest", "vexRequest", status, failText, vex});
}

}  // namespace QFSDK::Statis
