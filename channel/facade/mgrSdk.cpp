#include "channel/facade/mgrSdk.h"

#include <cctype>

#include "channel/bridge/SdkBridge.h"
#include "channel/records/SdkCommands.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/build_config.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/codec/Number.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

using namespace SdkStruct;

namespace {
constexpr const char* kBaseInfoLog = "---> onBaseChannelInfoResult";
constexpr const char* kHotfixLog = "---> hotfixVex_V6";
constexpr const char* kDebugLog = "---> debug模式";
constexpr const char* kHotfixError = "hot fix vex [{0}] error:{1}";
constexpr const char* kFieldWarning = "解析vex字段[{0}]失败";
constexpr const char* kExitQuestionId = "1364";
constexpr const char* kExitLog = "退出游戏";

const int kResetHook = platform::registerResetHook("mgrSdk", [] { mgrSdk::resetForTests(); });

using Json = platform::Json;
using db::vex_db;

// The text a remote value stands for: a string as it is, numbers in decimal, true/false as
// "True"/"False". None for null, arrays and objects, which no field takes.
std::optional<std::string> textForm(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  if (v.is_number_integer()) return v.is_number_unsigned() ? std::to_string(v.get<uint64_t>())
                                                           : std::to_string(v.get<int64_t>());
  if (v.is_number_float()) return platform::codec::formatNumber(v.get<double>());
  return std::nullopt;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(';', start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// Stores v in the field; false when the value does not fit (the field is then unchanged).
bool overwrite(const vex_db::Field& field, const Json& v) {
  using T = vex_db::FieldType;
  if (field.type == T::String) {
    if (!v.is_string()) return false;
    *std::get<std::string*>(field.value) = v.get<std::string>();
    return true;
  }
  if (field.type == T::Bool) {
    if (!v.is_boolean()) return false;
    *std::get<bool*>(field.value) = v.get<bool>();
    return true;
  }
  auto text = textForm(v);
  if (!text) return false;
  switch (field.type) {
    case T::Int:
      *std::get<int*>(field.value) = platform::codec::parseInt(*text).value_or(0);
      return true;
    case T::Float:
      *std::get<float*>(field.value) = platform::codec::parseFloat(*text).value_or(0.0f);
      return true;
    case T::IntList: {
      vex_db::Ints list;
      for (const auto& piece : splitList(*text)) list.push_back(platform::codec::parseInt(piece).value_or(0));
      *std::get<vex_db::Ints*>(field.value) = std::move(list);
      return true;
    }
    case T::StringList:
      *std::get<vex_db::Strings*>(field.value) = splitList(*text);
      return true;
    default:
      return false;
  }
}

std::string lowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void mgrSdk::awake() {
  (void)kResetHook;
  SdkBridge::registerCmd<R_channelInfoResult>(SdkCmd::kChannelInfoResult, onChannelInfoResult_V6);
  SdkBridge::registerCmd<R_getBaseChannelInfoResult>(SdkCmd::kGetBaseChannelInfoResult,
                                                     onBaseChannelInfoResult_V6);
  SdkBridge::registerCmd<R_vexInfoResult>(SdkCmd::kVexInfoResult, onVexInfoResult);
  // The other answers of this facade (recording, sharing, shortcuts, promotion, gift codes, the
  // price list and payments) register here, in that order, as they are built.
  SdkBridge::registerCmd<R_PrePayResult>(SdkCmd::kPrePayResult, onBeforePayResult);
  SdkBridge::registerCmd<R_getUserCloudStorage>(SdkCmd::kGetUserCloudStorageResult, onGetUserCloudStorageResult);
}

void mgrSdk::getBaseChannelInfo() { SdkBridge::sendToSdk(SdkCmd::kGetBaseChannelInfo, nullptr); }

void mgrSdk::onBaseChannelInfoResult_V6(const R_getBaseChannelInfoResult& data) {
  platform::log::info(kBaseInfoLog);
  baseChannelInfo = data;
  vex_db::isSupportUserCloudStorage = data.isSupportUserCloudStorage;
}

void mgrSdk::setVersion() {
  SdkBridge::sendToSdk(SdkCmd::kSetVersion, C_setVersion{});
  if (build_config::DEBUG_MODE) {
    platform::log::info(kDebugLog);
    if (rebuildAdTables) rebuildAdTables();
    isChnResult = true;
  }
}

void mgrSdk::onChannelInfoResult_V6(const R_channelInfoResult& data) {
  vex_db::isAbout = data.isAbout;
  vex_db::isThirdExit = data.isThirdExit;
  vex_db::isShareEnabled = data.isShareEnabled;
  vex_db::isPayEnabled = data.isPayEnabled;
  vex_db::isQFMoreGame = data.isQFMoreGame;
  vex_db::isUseSdkRank = data.isUseSdkRank;
  vex_db::isWebView = data.isWebView;
  vex_db::isShowUrlAdIcon = data.isShowUrlAdIcon;
  vex_db::isSupportRecordShare = data.isSupportRecordShare;
  vex_db::isSupportInstallShortcut = data.isSupportInstallShortcut;
  vex_db::isSupportFindMinigames = data.isSupportFindMinigames;
  vex_db::isSupportRecommendationBtn = data.isSupportRecommendationBtn;
  vex_db::is4399Watermark = data.is4399Watermark;
  vex_db::isJumpLeisureEnabled = data.isJumpLeisureEnabled;
  vex_db::isSupportFollowOfficialAccount = data.isSupportFollowOfficialAccount;
  vex_db::isSupportFavoriteGuide = data.isSupportFavoriteGuide;
  vex_db::isShowAgeLevelInfo = data.isShowAgeLevelInfo;
  vex_db::ageLevelInfo = data.ageLevelInfo.value_or("");
  _testJumpInfo = data.jumpInfo.value_or(std::vector<JumpInfoData>{});
  if (data.appName && !data.appName->empty()) h5_channel = lowerAscii(*data.appName);
  uuid = data.uuid;
  // After the switches: a remote key named like a switch wins over the channel's value.
  hotfixVex_V6(data.vexInfo);
  isChnResult = true;
}

void mgrSdk::hotfixVex_V6(const std::optional<std::string>& jsonStr) {
  platform::log::info(kHotfixLog);
  if (jsonStr && !jsonStr->empty()) {
    std::optional<Json> tree;
    std::string why;
    try {
      tree = platform::codec::parseJson(*jsonStr);
      if (!tree->is_object()) {
        why = std::string("not a JSON object but ") + platform::codec::jsonKindName(*tree);
        tree.reset();
      }
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!tree) {
      platform::log::error(platform::codec::formatText(kHotfixError, *jsonStr, why));
    } else {
      for (const auto& field : vex_db::fields()) {
        auto it = tree->find(std::string(field.name));
        if (it == tree->end()) continue;
        if (!overwrite(field, *it)) platform::log::warning(platform::codec::formatText(kFieldWarning, field.name));
      }
    }
  }
  if (rebuildAdTables) rebuildAdTables();
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VEX_CHANGED);
}

void mgrSdk::onVexInfoResult(const R_vexInfoResult& data) { hotfixVex_V6(data.vexInfo); }

void mgrSdk::getUserCloudStorage() { SdkBridge::sendToSdk(SdkCmd::kGetUserCloudStorage, C_getUserCloudStorage{}); }

void mgrSdk::onGetUserCloudStorageResult(const R_getUserCloudStorage& e) {
  if (e.code == 1 && e.data)
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_USER_CLOUD_STORAGE, *e.data);
  else
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_USER_CLOUD_STORAGE);
}

void mgrSdk::setUserCloudStorage(const std::string& recordData) {
  C_setUserCloudStorage record;
  record.data = recordData;
  SdkBridge::sendToSdk(SdkCmd::kSetUserCloudStorage, record);
}

void mgrSdk::onBeforePayResult(const R_PrePayResult& data) {
  if (data.code != 1) return;
  std::string goodsId = data.userData.value_or("");
  if (!laterMsgList) {
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, goodsId);
    return;
  }
  laterMsgList->push_back({std::string(BASE_MSG::SDK_PAY_GOODS_SUC), goodsId});
}

void mgrSdk::startAllLaterMsg() {
  if (!laterMsgList) return;
  // Taken first: a listener may buy again while the list is sent.
  auto held = std::move(*laterMsgList);
  laterMsgList.reset();
  for (const auto& msg : held) QFEventDispatcher::DispatchEventImm(msg.msgId, msg.data);
}

void mgrSdk::exitGame() {
  if (vex_db::isThirdExit)
    thirdExitGame();
  else
    _exitGame();
}

void mgrSdk::thirdExitGame() { SdkBridge::sendToSdk(SdkCmd::kExitGame, Json()); }

void mgrSdk::_exitGame() {
  if (!confirmExit) {
    platform::log::warning("mgrSdk._exitGame: no dialog to ask with; staying in the game");
    return;
  }
  confirmExit(ObjExtentions::Lang(kExitQuestionId), [] {
    platform::log::info(kExitLog);
    platform::Application::quit();
  });
}

void mgrSdk::resetForTests() {
  isChnResult = false;
  h5_channel.reset();
  uuid.reset();
  baseChannelInfo.reset();
  _testJumpInfo.clear();
  laterMsgList = std::vector<LaterMsg>{};
  rebuildAdTables = nullptr;
  confirmExit = nullptr;
}
