/*
 * Turns game requests into SDK commands, and SDK answers into switches, events, dialogs and
 * inventory grants. awake ties the result paths to static handlers; a request returns without its
 * answer, which reaches its handler through SdkBridge. Channel info sets the switches in vex_db,
 * then hotfixVex_V6 lays remote values over them, has the ad tables rebuilt and announces the
 * change. Static state links the steps: uuid from the channel info goes into gift-code requests,
 * and laterMsgList holds purchases until startAllLaterMsg. The hooks rebuildAdTables, addItem and
 * confirmExit may be unset and are tested before use.
 */
#include "channel/facade/mgrSdk.h"

#include <cctype>
#include <limits>

#include "channel/bridge/SdkBridge.h"
#include "channel/records/SdkCommands.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/FileRecord.h"
#include "framework/data/build_config.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ItemInfo.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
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
// Filled in by hotfixVex_V6: {0} is the whole remote text, {1} the reason it was not used.
constexpr const char* kHotfixError = "hot fix vex [{0}] error:{1}";
constexpr const char* kFieldWarning = "解析vex字段[{0}]失败";
constexpr const char* kExitQuestionId = "1364";
constexpr const char* kExitLog = "退出游戏";
constexpr const char* kShortcutFailed = "添加到桌面失败:";
constexpr const char* kJumpListFailed = "互推列表获取失败：";
constexpr const char* kJumpOtherGameLog = "jumpOtherGame:";
constexpr const char* kNoJumpReward = "onJumpOtherGameRewardResult no reward:";
constexpr const char* kPriceListOk = "获取成功";
constexpr const char* kPriceListFailed = "获取失败";
constexpr const char* kPayFailed = "购买失败！！";
constexpr const char* kCdkRequestLog = "请求验证码:";
constexpr const char* kCdkEmpty = "请输入兑换码!";
constexpr const char* kCdkSuccess = "兑换码兑换成功！";
constexpr const char* kCdkFailed = "兑换码兑换失败";
constexpr const char* kCdkChannelId = "0";
constexpr const char* kOpenReviewLog = "---> openReview";
constexpr const char* kVideoShareFailedTip = "视频分享失败";
constexpr const char* kVideoTooShortLog = "录屏时长不够!";
constexpr const char* kVideoShareOkLog = "分享视频成功";
constexpr const char* kVideoShareFailedLog = "分享视频失败";
constexpr const char* kDebugVideoShareTip = "[debug]:视频分享成功";
// Inventory reasons: gift codes are counted in the statistics, promotion rewards are not.
constexpr int kReasonGiftCode = 6;
constexpr int kReasonNoStatistics = -1;
// Indexes of vex_db.some_function.
constexpr size_t kShareSwitch = 0;
constexpr size_t kJumpRewardSwitch = 9;
// Delays of the debug build's fake answers, in seconds.
constexpr float kDebugShareDelay = 0.5f;
constexpr float kDebugVideoShareDelay = 1.0f;

const int kResetHook = platform::registerResetHook("mgrSdk", [] { mgrSdk::resetForTests(); });

using Json = platform::Json;
using db::vex_db;

// The text a remote value stands for: a string as it is, numbers in decimal, true/false as
// "True"/"False". None for null, arrays and objects, which no field takes.
std::optional<std::string> textForm(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
  // Unsigned values are read as such, because one above the int64 range would not survive
  // get<int64_t>.
  if (v.is_number_integer()) return v.is_number_unsigned() ? std::to_string(v.get<uint64_t>())
                                                           : std::to_string(v.get<int64_t>());
  if (v.is_number_float()) return platform::codec::formatNumber(v.get<double>());
  return std::nullopt;
}

// Empty pieces are kept so that positions stay meaningful: "1;;3" gives "1", "", "3", and "5;"
// gives "5", "". An empty text gives an empty list, not a list with one empty piece.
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
  // Strict like the string case: the text "true" or the number 1 is refused and the switch keeps
  // its value.
  if (field.type == T::Bool) {
    if (!v.is_boolean()) return false;
    *std::get<bool*>(field.value) = v.get<bool>();
    return true;
  }
  // Numbers and lists go through the text form, so 5 and "5" store the same int, and a bare 5 is
  // also accepted as a list of one piece.
  auto text = textForm(v);
  if (!text) return false;
  switch (field.type) {
    // Text that parseInt rejects is stored as 0 and still counts as written, so hotfixVex_V6 logs
    // no warning for it.
    case T::Int:
      *std::get<int*>(field.value) = platform::codec::parseInt(*text).value_or(0);
      return true;
    case T::Float:
      *std::get<float*>(field.value) = platform::codec::parseFloat(*text).value_or(0.0f);
      return true;
    // A piece that is not a number becomes 0 instead of being skipped: "3;x;7" gives 3, 0, 7, so
    // the entries behind it keep their index. This matters for lists read by position, as switchOn
    // does.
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
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII text can be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A list too short for the index counts as off, so an empty list switches the feature off. The
// value has to be exactly 1; a 2 is off as well.
bool switchOn(const vex_db::Ints& list, size_t index) { return list.size() > index && list[index] == 1; }

// The addItem hook must be set before rewards arrive: without it the grant ends as a log line and
// is not kept for later.
void grant(const std::string& itemId, int count, int reason) {
  if (!mgrSdk::addItem) {
    platform::log::warning("mgrSdk: no inventory to add " + std::to_string(count) + " of item " + itemId + " to");
    return;
  }
  mgrSdk::addItem(itemId, count, reason);
}

// A count of a gift-code entry: a whole JSON number or its decimal text ("30").
std::optional<int> wholeCount(const Json& v) {
  if (v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      // The range is tested in 64 bits, before narrowing. Where int has 32 bits, a plain cast
      // would turn 4294967297 into 1 and grant a wrong count instead of refusing the entry.
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_string()) return platform::codec::parseInt(v.get<std::string>());
  // A number written with a fraction ends up here, 30.0 included, since JSON reads it as a
  // floating-point value.
  return std::nullopt;
}

// The goods of a gift-code answer's "data" list, every entry checked before anything is granted.
// None (and `problem` says why) unless it is a list of {"goodsid": number or text, "count": whole}.
std::optional<std::vector<ItemInfo>> giftGoods(const Json& data, std::string& problem) {
  if (!data.is_array()) {
    problem = std::string("\"data\" is ") + platform::codec::jsonKindName(data) + ", not a list";
    return std::nullopt;
  }
  std::vector<ItemInfo> goods;
  for (size_t i = 0; i < data.size(); ++i) {
    const Json& entry = data[i];
    std::string at = "entry " + std::to_string(i) + ": ";
    if (!entry.is_object()) {
      problem = at + "not an object";
      return std::nullopt;
    }
    auto id = entry.find("goodsid");
    std::optional<std::string> itemId;
    // Narrower than textForm: 7 and "7" both give the id "7", but 7.5 or true leaves itemId unset
    // and the whole answer is refused.
    if (id != entry.end() && (id->is_string() || id->is_number_integer())) itemId = textForm(*id);
    if (!itemId || itemId->empty()) {
      problem = at + "\"goodsid\" is not a number or a text";
      return std::nullopt;
    }
    auto countValue = entry.find("count");
    std::optional<int> count = countValue == entry.end() ? std::nullopt : wholeCount(*countValue);
    if (!count) {
      problem = at + "\"count\" is not a whole number";
      return std::nullopt;
    }
    goods.push_back({*itemId, *count, ""});
  }
  // An empty list is a valid result, different from none: onUseCDKResult then reports success and
  // sends its event with no goods.
  return goods;
}

std::string userDataText(const SdkStruct::Text& userData) { return userData.value_or(""); }

// The pointer leads into tree, so it is good only while tree lives and is not changed. Null stands
// for a missing key as well as for a tree that is not an object; a key whose value is JSON null
// still gives a pointer.
const Json* member(const Json& tree, const char* key) {
  if (!tree.is_object()) return nullptr;
  auto it = tree.find(key);
  return it == tree.end() ? nullptr : &*it;
}
}  // namespace

// Has to run before the first request, since the bridge does not keep an answer whose path has no
// parser. The template argument picks the record that the payload is read into before the handler
// sees it.
void mgrSdk::awake() {
  (void)kResetHook;
  SdkBridge::registerCmd<R_channelInfoResult>(SdkCmd::kChannelInfoResult, onChannelInfoResult_V6);
  SdkBridge::registerCmd<R_getBaseChannelInfoResult>(SdkCmd::kGetBaseChannelInfoResult,
                                                     onBaseChannelInfoResult_V6);
  SdkBridge::registerCmd<R_vexInfoResult>(SdkCmd::kVexInfoResult, onVexInfoResult);
  SdkBridge::registerCmd<R_recorderGameVideoResult>(SdkCmd::kRecorderGameVideoResult, onRecorderGameVideoResult);
  SdkBridge::registerCmd<R_shareGameVideoResult>(SdkCmd::kShareGameVideoResult, onShareGameVideoResult);
  SdkBridge::registerCmd<R_installShortcutResult>(SdkCmd::kInstallShortcutResult, onInstallShortcutResult);
  SdkBridge::registerCmd<R_getShortcutStateResult>(SdkCmd::kGetShortcutStateResult, onGetShortcutStateResult);
  SdkBridge::registerCmd<R_shareResult>(SdkCmd::kShareResult, onShareResult);
  SdkBridge::registerCmd<R_openJumpGame>(SdkCmd::kOpenJumpResult, onOpenJumpResult);
  SdkBridge::registerCmd<R_jumpOtherGameNormal>(SdkCmd::kJumpOtherGameResult, onJumpOtherGameResult);
  SdkBridge::registerCmd<R_jumpOtherGameReward>(SdkCmd::kJumpOtherGameRewardResult, onJumpOtherGameRewardResult);
  // The gift-code answer comes back under its request path, read as a plain tree.
  SdkBridge::registerCmd(SdkCmd::kUseCdkey, onUseCDKResult);
  SdkBridge::registerCmd<R_StorePay>(SdkCmd::kGetDynamicPayInfoResult, onGetDynamicPayInfoResult);
  SdkBridge::registerCmd<R_openPay>(SdkCmd::kPayResult, onPayGoodsResult);
  SdkBridge::registerCmd<R_PrePayResult>(SdkCmd::kPrePayResult, onBeforePayResult);
  SdkBridge::registerCmd<R_getUserCloudStorage>(SdkCmd::kGetUserCloudStorageResult, onGetUserCloudStorageResult);
}

// The payload is JSON null, not an empty object: the envelope still has its "data" key.
void mgrSdk::getBaseChannelInfo() { SdkBridge::sendToSdk(SdkCmd::kGetBaseChannelInfo, nullptr); }

void mgrSdk::onBaseChannelInfoResult_V6(const R_getBaseChannelInfoResult& data) {
  platform::log::info(kBaseInfoLog);
  baseChannelInfo = data;
  // This switch comes from the base info answer; onChannelInfoResult_V6 does not set it among its
  // own switches.
  vex_db::isSupportUserCloudStorage = data.isSupportUserCloudStorage;
}

void mgrSdk::setVersion() {
  SdkBridge::sendToSdk(SdkCmd::kSetVersion, C_setVersion{});
  // A debug build does not wait for onChannelInfoResult_V6: the ad tables are built from what
  // vex_db holds now and the channel result is marked as arrived. A real answer that comes later
  // is still applied in full.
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
  // A missing or empty name keeps the earlier h5_channel, whereas uuid on the next line is
  // replaced even by none. "ABC" is stored as "abc".
  if (data.appName && !data.appName->empty()) h5_channel = lowerAscii(*data.appName);
  uuid = data.uuid;
  // After the switches: a remote key named like a switch wins over the channel's value.
  hotfixVex_V6(data.vexInfo);
  // Set last, so code that waits for this flag finds the switches and remote values in place.
  // Listeners of SDK_VEX_CHANGED run earlier, inside hotfixVex_V6, and on the first answer still
  // see it false unless setVersion set it.
  isChnResult = true;
}

void mgrSdk::hotfixVex_V6(const std::optional<std::string>& jsonStr) {
  platform::log::info(kHotfixLog);
  if (jsonStr && !jsonStr->empty()) {
    std::optional<Json> tree;
    std::string why;
    try {
      tree = platform::codec::parseJson(*jsonStr);
      // Valid JSON of another kind, such as [1,2], is treated like a parse failure: the tree is
      // dropped and the reason logged, and no field is touched.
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
      // Walks the known fields rather than the remote keys, so an unknown key is ignored, and one
      // unusable value costs a warning while the other fields are still written.
      for (const auto& field : vex_db::fields()) {
        auto it = tree->find(std::string(field.name));
        if (it == tree->end()) continue;
        if (!overwrite(field, *it)) platform::log::warning(platform::codec::formatText(kFieldWarning, field.name));
      }
    }
  }
  // Reached with a missing, empty or broken text too, because onChannelInfoResult_V6 has changed
  // switches before calling. The tables are rebuilt ahead of the event so that its listeners meet
  // the new ones.
  if (rebuildAdTables) rebuildAdTables();
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VEX_CHANGED);
}

// Remote values that arrive by themselves are laid over the current ones: a field absent from the
// new text keeps what it has and does not return to a default.
void mgrSdk::onVexInfoResult(const R_vexInfoResult& data) { hotfixVex_V6(data.vexInfo); }

// ---- desktop shortcut

void mgrSdk::installShortcut(const Text& userData) {
  C_installShortcut record;
  record.userData = userData;
  SdkBridge::sendToSdk(SdkCmd::kInstallShortcut, record);
}

void mgrSdk::onInstallShortcutResult(const R_installShortcutResult& data) {
  // Codes 1 and 2 both count as success; other codes log a warning and send no event.
  if (data.code != 1 && data.code != 2) {
    platform::log::warning(kShortcutFailed + data.msg.value_or(""));
    return;
  }
  // Written before the event, so that a listener asking isInstallShortcut gets the new state.
  FileRecord::setData(RECORD_INSTALL_SHORTCUT, "1");
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC, userDataText(data.userData));
}

void mgrSdk::getShortcutState(const Text& userData) {
  // The request uses the same record type as installShortcut; the command path alone tells the two
  // apart.
  C_installShortcut record;
  record.userData = userData;
  SdkBridge::sendToSdk(SdkCmd::kGetShortcutState, record);
}

void mgrSdk::onGetShortcutStateResult(const R_getShortcutStateResult& data) {
  // The code is not looked at: a channel without the feature answers state 0.
  vex_db::isSupportInstallShortcut = data.state == 1;
  // The event carries just the prompt flag. Whether shortcuts are supported is read from vex_db,
  // which the line above has already updated, replacing the value from the channel info.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC, ShortcutState{data.bHasPrompt});
}

// Tests for a non-empty text, not for "1" itself; a missing record reads as not installed.
bool mgrSdk::isInstallShortcut() { return !FileRecord::getData(RECORD_INSTALL_SHORTCUT).value_or("").empty(); }

// ---- sharing

void mgrSdk::share(const Text& userData) {
  C_openShare record;
  record.userData = userData;
  SdkBridge::sendToSdk(SdkCmd::kOpenShare, record);
  if (build_config::DEBUG_MODE) {
    R_shareResult fake;
    fake.userData = userData;
    // The answer is captured by copy because the timer fires after share has returned.
    Timer::callLater(kDebugShareDelay, [fake] { onShareResult(fake); });
  }
}

void mgrSdk::onShareResult(const R_shareResult& data) {
  // Codes other than 1 count as failure. Both events carry the user data, so a listener can tell
  // which request was answered.
  QFEventDispatcher::DispatchEventImm(data.code == 1 ? BASE_MSG::SDK_SHARE_SUC : BASE_MSG::SDK_SHARE_FAIL,
                                      userDataText(data.userData));
}

// Needs the channel's consent and the configured one: with isShareEnabled true but
// some_function[0] at 0, sharing stays hidden from callers that ask here.
bool mgrSdk::canShare() { return vex_db::isShareEnabled && switchOn(vex_db::some_function, kShareSwitch); }

// ---- cross-promotion

void mgrSdk::openJump(const std::string& type, int count) {
  C_openJumpGame record;
  // The index sent is this game's own id, not that of a game to open.
  record.gameIndex = std::string(build_config::GAME_ID);
  record.type = type;
  record.count = count;
  SdkBridge::sendToSdk(SdkCmd::kOpenJump, record);
}

void mgrSdk::onOpenJumpResult(const R_openJumpGame& data) {
  if (data.code == 1) {
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, data);
    return;
  }
  platform::log::error(kJumpListFailed + data.type.value_or("") + data.msg.value_or(""));
}

void mgrSdk::jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData) {
  platform::log::info(kJumpOtherGameLog + gameIndex);
  // Built as a channel would need it; no request path exists for opening another game.
  C_jumpOtherGame record;
  record.gameIndex = gameIndex;
  record.type = type;
  record.userData = userData;
  (void)record;
}

void mgrSdk::onJumpOtherGameResult(const R_jumpOtherGameNormal& data) {
  if (data.code == 1)
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_SUC, data.userData);
  else
    platform::log::info(data.msg.value_or(""));
}

void mgrSdk::onJumpOtherGameRewardResult(const R_jumpOtherGameReward& data) {
  if (data.code != 1) {
    platform::log::warning(kNoJumpReward + data.msg.value_or(""));
    return;
  }
  // Only the first pair is granted.
  if (data.rewards && !data.rewards->empty() && data.rewards->front().size() >= 2) {
    // A pair is item id, then count: [[1001, 5], [1002, 1]] grants 5 of item 1001 and leaves the
    // second pair.
    const auto& pair = data.rewards->front();
    grant(std::to_string(pair[0]), pair[1], kReasonNoStatistics);
  }
  // Sent after the grant, so listeners see the inventory with the reward in it. It also goes out
  // when the answer has code 1 but no usable pair.
  QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_JUMP_GAME_REWARD, data.userData);
}

bool mgrSdk::canRewardJumpOtherGame() { return switchOn(vex_db::some_function, kJumpRewardSwitch); }

void mgrSdk::openMoreWonderful() { SdkBridge::sendToSdk(SdkCmd::kJumpLeisureSubject, Json::object()); }

// ---- payments

void mgrSdk::storePay() { SdkBridge::sendToSdk(SdkCmd::kGetDynamicPayInfo, nullptr); }

void mgrSdk::onGetDynamicPayInfoResult(const R_StorePay& data) {
  if (data.code == 1) QFEventDispatcher::DispatchEventImm(BASE_MSG::GET_STORE_PRICE_SUC, data);
  // The channel's text is shown whatever the code, an empty one included.
  mgrAlert::alertText(data.msg.value_or(""));
  platform::log::info(data.code == 1 ? kPriceListOk : kPriceListFailed);
}

void mgrSdk::openPay(const std::string& payId, const std::string& userData) {
  // Opened before sending, so an answer delivered during the send finds the wait to close.
  // onPayGoodsResult must use the same key, or the wait would stay on screen.
  Director::showWait(std::string(BASE_MSG::WAIT_PAY_GOODS_RESULT));
  C_openPay record;
  record.payId = payId;
  record.userData = userData;
  SdkBridge::sendToSdk(SdkCmd::kOpenPay, record);
}

void mgrSdk::onPayGoodsResult(const R_openPay& data) {
  if (data.code == 1) {
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_PAY_GOODS_SUC, userDataText(data.userData));
  } else {
    // An empty message shows no dialog here, unlike in onGetDynamicPayInfoResult; the failure is
    // then visible in the log.
    if (data.msg && !data.msg->empty()) mgrAlert::alertText(*data.msg);
    platform::log::info(kPayFailed);
  }
  // Closed last, whatever the answer.
  Director::hideWait(std::string(BASE_MSG::WAIT_PAY_GOODS_RESULT));
}

void mgrSdk::onBeforePayResult(const R_PrePayResult& data) {
  // Answers with other codes are dropped without a message or an event.
  if (data.code != 1) return;
  std::string goodsId = data.userData.value_or("");
  // The presence of the list is the state: while it exists, even empty, purchases are held; once
  // startAllLaterMsg has removed it, they are announced at once.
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
  // Moving from the list leaves the optional engaged, so this reset is what switches
  // onBeforePayResult to direct sending. Without it, a purchase made by a listener would wait in a
  // list that has already been sent.
  laterMsgList.reset();
  for (const auto& msg : held) QFEventDispatcher::DispatchEventImm(msg.msgId, msg.data);
}

// ---- gift codes

void mgrSdk::sendCDK(const std::string& cdkStr) {
  platform::log::info(kCdkRequestLog + cdkStr);
  if (cdkStr.empty()) {
    mgrAlert::alertText(kCdkEmpty);
    return;
  }
  C_useCdkey record;
  // uuid is filled by onChannelInfoResult_V6; before that answer the request goes out without a
  // user id.
  record.userId = uuid;
  record.cdkStr = cdkStr;
  record.channelId = kCdkChannelId;
  SdkBridge::sendToSdk(SdkCmd::kUseCdkey, record);
}

void mgrSdk::onUseCDKResult(const Json& tree) {
  const Json* codeValue = member(tree, "code");
  const Json* data = member(tree, "data");
  // The code is compared by its text form: 1 and "1" are the same.
  std::optional<std::string> code = codeValue ? textForm(*codeValue) : std::nullopt;
  // A missing code is none and equals no text, so it passes both comparisons and reaches the
  // failure message at the end.
  if (code == "1") {
    // Success without goods shows the message but grants nothing and sends no SDK_USE_CDK_SUC.
    if (!data || data->is_null()) {
      mgrAlert::alertText(kCdkSuccess);
      return;
    }
    // Checked whole before anything is granted: a bad entry must not leave half a reward.
    std::string problem;
    auto goods = giftGoods(*data, problem);
    if (!goods) {
      platform::log::error("mgrSdk.onUseCDKResult: gift-code answer refused, " + problem + ": " +
                           platform::codec::dumpJson(tree));
      mgrAlert::alertText(kCdkFailed);
      return;
    }
    mgrAlert::alertText(kCdkSuccess);
    // With {"code": 1, "data": [{"goodsid": 1001, "count": "30"}]} this grants 30 of item "1001".
    // The event follows the loop, so its listeners find the goods already added.
    for (const auto& item : *goods) grant(item.itemId, item.count, kReasonGiftCode);
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_USE_CDK_SUC, *goods);
    return;
  }
  // A text or number in "data" is shown as it reads, an object or list as JSON. With -1 and no
  // data, the general failure message below is used.
  if (code == "-1" && data && !data->is_null()) {
    // The SDK's own explanation ("已使用").
    mgrAlert::alertText(textForm(*data).value_or(platform::codec::dumpJson(*data)));
    return;
  }
  // A code of null, a list or an object counts as missing too. Other codes, such as 0 or 2, show
  // the failure message without this log line.
  if (!code)
    platform::log::error("mgrSdk.onUseCDKResult: gift-code answer without a code: " + platform::codec::dumpJson(tree));
  mgrAlert::alertText(kCdkFailed);
}

// ---- cloud save

void mgrSdk::getUserCloudStorage() { SdkBridge::sendToSdk(SdkCmd::kGetUserCloudStorage, C_getUserCloudStorage{}); }

void mgrSdk::onGetUserCloudStorageResult(const R_getUserCloudStorage& e) {
  // Both outcomes use the same event, so a listener waiting for the save is released either way;
  // no argument means there is none. Presence is what counts: an empty save text is still passed
  // on.
  if (e.code == 1 && e.data)
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_USER_CLOUD_STORAGE, *e.data);
  else
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_GET_USER_CLOUD_STORAGE);
}

// awake registers no handler for an answer to this command, so the caller does not learn from here
// whether the save was stored.
void mgrSdk::setUserCloudStorage(const std::string& recordData) {
  C_setUserCloudStorage record;
  record.data = recordData;
  SdkBridge::sendToSdk(SdkCmd::kSetUserCloudStorage, record);
}

// ---- recording

void mgrSdk::recordGameVideo(const std::string& action, float durationTime) {
  // The channel also knows pause and resume; the game never asks for them.
  if (action != RecordVideoAction::Start && action != RecordVideoAction::Stop) return;
  C_recorderGameVideo record;
  record.action = action;
  record.durationTime = durationTime;
  SdkBridge::sendToSdk(SdkCmd::kRecorderGameVideo, record);
}

// The empty handler keeps the path registered: the answer is still read into its record, so a
// malformed one shows up in the log, and a good one has no effect.
void mgrSdk::onRecorderGameVideoResult(const R_recorderGameVideoResult&) {}

void mgrSdk::shareVideo(const std::string& userData, const std::string& videoTag) {
  // A running recording makes the call return without a tip or an event. A recording exactly as
  // long as minRecordTime passes the next check.
  if (mgrVideoRecorder::isStartRecording) return;
  if (mgrVideoRecorder::lastRecordVideoTime < mgrVideoRecorder::minRecordTime) {
    mgrAlert::alertText(kVideoShareFailedTip);
    platform::log::info(kVideoTooShortLog);
    return;
  }
  C_shareGameVideo record;
  record.userData = userData;
  record.videoTag = videoTag;
  SdkBridge::sendToSdk(SdkCmd::kShareGameVideo, record);
  // The debug answer goes through the real handler, so listeners get SDK_VIDEO_SHARE_SUC before
  // the tip appears. The request above has been sent as well.
  if (build_config::DEBUG_MODE) {
    R_shareGameVideoResult fake;
    fake.code = 1;
    fake.userData = userData;
    Timer::callLater(kDebugVideoShareDelay, [fake] {
      onShareGameVideoResult(fake);
      mgrAlert::alertText(kDebugVideoShareTip);
    });
  }
}

void mgrSdk::onShareGameVideoResult(const R_shareGameVideoResult& data) {
  if (data.code == 1) {
    platform::log::info(kVideoShareOkLog);
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_SUC, userDataText(data.userData));
  } else {
    platform::log::info(kVideoShareFailedLog);
    QFEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_FAIL, userDataText(data.userData));
  }
}

// ---- other commands

void mgrSdk::openAdvancedSetting() { SdkBridge::sendToSdk(SdkCmd::kOpenAdvancedSetting, nullptr); }

void mgrSdk::openReview() {
  platform::log::info(kOpenReviewLog);
  SdkBridge::sendToSdk(SdkCmd::kOpenInviteComment, nullptr);
}

// ---- exit

void mgrSdk::exitGame() {
  // With a third-party exit the game only sends the request and does not quit by itself; otherwise
  // its own dialog has to be confirmed.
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
  // Quitting is left to the callback: the game ends when the dialog calls it, and continues if it
  // is not called.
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
  // Back to an empty list rather than none, so purchases are held again as before
  // startAllLaterMsg. The vex_db switches written by the handlers are not restored here.
  laterMsgList = std::vector<LaterMsg>{};
  rebuildAdTables = nullptr;
  addItem = nullptr;
  confirmExit = nullptr;
}
