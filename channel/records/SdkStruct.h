// The records of the SDK command protocol: C_ + command for what the game sends, R_ + command
// for what comes back. Member names are the JSON keys and their order is the order on the wire.
// Every record starts empty: texts, lists, maps and nested records unset (written as null),
// numbers 0, bools false. Results are read strictly (a value of the wrong kind fails the message;
// unknown keys are ignored; missing keys keep the defaults).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/codec/Fields.h"
#include "platform/codec/Json.h"

namespace SdkStruct {

// A text that may be unset (JSON null).
using Text = std::optional<std::string>;
// Pairs [item id, count].
using RewardList = std::optional<std::vector<std::vector<int>>>;

// ---- Nested records ----

struct NativeData {
  Text url;          // picture of the ad
  Text desc;         // description line
  Text title;        // title line
  Text targetTitle;  // label of the action button
};
GAME_FIELDS(NativeData, url, desc, title, targetTitle)

struct JumpInfoData {
  Text index;  // the promoted game's index, passed back when the player picks it
  Text url;    // its icon picture
  bool bReceived = false;
  RewardList rewards;
};
GAME_FIELDS(JumpInfoData, index, url, bReceived, rewards)

struct PayInfoItem {
  Text payCode;
  Text proName;
  Text price;
  Text currencyCode;
  Text displayPrice;  // the price text shown to the player
};
GAME_FIELDS(PayInfoItem, payCode, proName, price, currencyCode, displayPrice)

// One entry of a gift-code answer's "data" list (the handler reads the tree itself).
struct CdkItem {
  int goodsid = 0;
  int count = 0;
};
GAME_FIELDS(CdkItem, goodsid, count)

// ---- Requests (game to SDK) ----

struct C_setVersion {
  Text patchChannel;
  Text patchPid;
  Text patchHash;
};
GAME_FIELDS(C_setVersion, patchChannel, patchPid, patchHash)

struct C_recorderGameVideo {
  Text action;
  float durationTime = 0;
};
GAME_FIELDS(C_recorderGameVideo, action, durationTime)

struct C_shareGameVideo {
  Text userData;
  Text videoTag;
};
GAME_FIELDS(C_shareGameVideo, userData, videoTag)

// Also the record of "/c/getShortcutState".
struct C_installShortcut {
  Text userData;
};
GAME_FIELDS(C_installShortcut, userData)

struct C_openAdv {
  Text advId;
  Text userData;
  Text tag;
};
GAME_FIELDS(C_openAdv, advId, userData, tag)

struct C_closeAdv {
  Text advId;
  Text userData;
};
GAME_FIELDS(C_closeAdv, advId, userData)

struct C_closeNativeAdv {
  Text advId;
  int closeType = 0;  // 1 when the player closed the ad
  Text userData;
};
GAME_FIELDS(C_closeNativeAdv, advId, closeType, userData)

struct C_clickNativeAdv {
  Text advId;
  Text userData;
  Text tag;
};
GAME_FIELDS(C_clickNativeAdv, advId, userData, tag)

struct C_openShare {
  Text title;
  Text content;
  Text imagePath;
  Text url;
  Text userData;
};
GAME_FIELDS(C_openShare, title, content, imagePath, url, userData)

struct C_openJumpGame {
  Text gameIndex;
  Text type;  // "single" or "reward"
  int count = 0;
};
GAME_FIELDS(C_openJumpGame, gameIndex, type, count)

struct C_jumpOtherGame {
  Text gameIndex;
  Text type;
  Text userData;
};
GAME_FIELDS(C_jumpOtherGame, gameIndex, type, userData)

struct C_useCdkey {
  Text userId;
  Text cdkStr;
  Text channelId;
};
GAME_FIELDS(C_useCdkey, userId, cdkStr, channelId)

struct C_openPay {
  Text payId;
  Text userData;
};
GAME_FIELDS(C_openPay, payId, userData)

struct C_getUserCloudStorage {
  Text userData;
};
GAME_FIELDS(C_getUserCloudStorage, userData)

struct C_setUserCloudStorage {
  Text data;  // the encoded cloud copy of the save record
  Text userData;
};
GAME_FIELDS(C_setUserCloudStorage, data, userData)

// ---- Results (SDK to game) ----

struct R_getBaseChannelInfoResult {
  Text gameName;
  Text gameLanguage;
  Text channelName;
  Text appName;
  bool isShowLicenceInfo = false;
  Text licenceInfo;
  bool isShowAgeLevelInfo = false;
  Text ageLevelInfo;
  bool isSupportUserCloudStorage = false;
};
GAME_FIELDS(R_getBaseChannelInfoResult, gameName, gameLanguage, channelName, appName, isShowLicenceInfo, licenceInfo,
            isShowAgeLevelInfo, ageLevelInfo, isSupportUserCloudStorage)

struct R_channelInfoResult {
  bool isAbout = false;
  bool isThirdExit = false;
  bool isShareEnabled = false;
  bool isPayEnabled = false;
  bool isQFMoreGame = false;
  bool isUseSdkRank = false;
  bool isWebView = false;
  bool isShowUrlAdIcon = false;
  bool isSupportRecordShare = false;
  bool isSupportInstallShortcut = false;
  bool isSupportFindMinigames = false;
  bool isSupportRecommendationBtn = false;
  bool is4399Watermark = false;
  bool isJumpLeisureEnabled = false;
  bool isSupportFollowOfficialAccount = false;
  bool isSupportFavoriteGuide = false;
  bool isShowAgeLevelInfo = false;
  Text ageLevelInfo;
  Text appName;
  Text findMinigamesImageUrl;
  Text uuid;
  Text vexInfo;  // the remote configuration as one JSON text
  std::optional<std::vector<JumpInfoData>> jumpInfo;
};
GAME_FIELDS(R_channelInfoResult, isAbout, isThirdExit, isShareEnabled, isPayEnabled, isQFMoreGame, isUseSdkRank,
            isWebView, isShowUrlAdIcon, isSupportRecordShare, isSupportInstallShortcut, isSupportFindMinigames,
            isSupportRecommendationBtn, is4399Watermark, isJumpLeisureEnabled, isSupportFollowOfficialAccount,
            isSupportFavoriteGuide, isShowAgeLevelInfo, ageLevelInfo, appName, findMinigamesImageUrl, uuid, vexInfo,
            jumpInfo)

struct R_vexInfoResult {
  Text vexInfo;
};
GAME_FIELDS(R_vexInfoResult, vexInfo)

struct R_recorderGameVideoResult {
  int code = 0;
};
GAME_FIELDS(R_recorderGameVideoResult, code)

struct R_shareGameVideoResult {
  int code = 0;  // 1 = shared
  Text userData;
};
GAME_FIELDS(R_shareGameVideoResult, code, userData)

struct R_installShortcutResult {
  Text userData;
  Text msg;
  int code = 0;  // 1 or 2 = added
};
GAME_FIELDS(R_installShortcutResult, userData, msg, code)

struct R_getShortcutStateResult {
  int code = 0;
  int state = 0;  // 1 = a shortcut can be installed
  bool bHasPrompt = false;
  Text userData;
};
GAME_FIELDS(R_getShortcutStateResult, code, state, bHasPrompt, userData)

struct R_openAdvResult {
  int code = 0;  // 1 shown, 0 failed
  Text userData;
  Text msg;
};
GAME_FIELDS(R_openAdvResult, code, userData, msg)

struct R_openNativeAdvResult {
  int code = 0;  // 1 = a native ad is ready
  Text userData;
  Text msg;
  std::optional<NativeData> nativeData;
};
GAME_FIELDS(R_openNativeAdvResult, code, userData, msg, nativeData)

struct R_clickNativeAdvResult {};
GAME_FIELDS(R_clickNativeAdvResult)

struct R_clickAdvResult {
  int code = 0;  // 1 = the click counted
  Text userData;
};
GAME_FIELDS(R_clickAdvResult, code, userData)

struct R_shareResult {
  int code = 0;  // 1 = shared
  Text userData;
};
GAME_FIELDS(R_shareResult, code, userData)

struct R_openJumpGame {
  int code = 0;
  std::optional<std::vector<JumpInfoData>> jumpInfo;
  Text type;
  Text msg;
};
GAME_FIELDS(R_openJumpGame, code, jumpInfo, type, msg)

struct R_jumpOtherGameNormal {
  int code = 0;
  platform::Json userData;  // any JSON value, echoed
  Text msg;
};
GAME_FIELDS(R_jumpOtherGameNormal, code, userData, msg)

struct R_jumpOtherGameReward {
  int code = 0;
  platform::Json userData;
  RewardList rewards;
  Text msg;
};
GAME_FIELDS(R_jumpOtherGameReward, code, userData, rewards, msg)

struct R_StorePay {
  int code = 0;
  Text msg;
  // Pay id -> price, in the order of the reply (the store lists its goods in that order).
  std::optional<platform::codec::OrderedMap<PayInfoItem>> payInfo;
};
GAME_FIELDS(R_StorePay, code, msg, payInfo)

struct R_openPay {
  int code = 0;  // 1 = paid
  Text msg;
  Text userData;  // the goods id
  Text payId;
};
GAME_FIELDS(R_openPay, code, msg, userData, payId)

// A purchase result the SDK delivers on its own, without a current "/c/openPay".
struct R_PrePayResult {
  int code = 0;
  Text userData;
  Text msg;
  Text payId;
};
GAME_FIELDS(R_PrePayResult, code, userData, msg, payId)

struct R_getUserCloudStorage {
  int code = 0;  // 1 = data holds the cloud copy
  Text msg;
  Text data;
  Text userData;
};
GAME_FIELDS(R_getUserCloudStorage, code, msg, data, userData)

// Has no parser: its answer is dropped.
struct R_setUserCloudStorage {
  int code = 0;
  Text msg;
  Text userData;
};
GAME_FIELDS(R_setUserCloudStorage, code, msg, userData)

// ---- Other small types of the protocol ----

// Payload of "SDK_GET_SHORTCUT_STATE_SUC".
struct ShortcutState {
  bool bHasPrompt = false;
};
GAME_FIELDS(ShortcutState, bHasPrompt)

namespace RecordVideoAction {
inline constexpr const char* Start = "start";
inline constexpr const char* Pause = "pause";
inline constexpr const char* Resume = "resume";
inline constexpr const char* Stop = "stop";
}  // namespace RecordVideoAction

namespace H5_CHANNEL {
inline constexpr const char* WEIXIN = "weixin";
inline constexpr const char* TOUTIAO = "toutiao";
inline constexpr const char* DOUYIN = "douyin";
inline constexpr const char* BAIDU = "baidu";
inline constexpr const char* C_4399 = "4399minigame";
inline constexpr const char* VIVO = "vivo";
inline constexpr const char* OPPO = "oppoqg";
inline constexpr const char* DEMO = "qfsdkdemo";
}  // namespace H5_CHANNEL

}  // namespace SdkStruct
