// Every command path of the SDK protocol, with its direction and the record that travels as its
// "data". Senders and result handlers use these constants; an incoming path that nobody
// registered is dropped by the bridge.
#pragma once

#include <array>
#include <string_view>

namespace SdkCmd {

// Game to SDK.
inline constexpr const char* kGetBaseChannelInfo = "/c/getBaseChannelInfo";
// Answered under kChannelInfoResult, whose name does not follow the request's.
inline constexpr const char* kSetVersion = "/c/setVersion";
// One request path has two possible answers: native ads come back under kOpenNativeAdvResult, the
// others under kOpenAdvResult, so both need a handler.
inline constexpr const char* kOpenAdv = "/c/openAdv";
// Closing expects no answer, so the table leaves its answer field empty.
inline constexpr const char* kCloseAdv = "/c/closeAdv";
// Has a record of its own because it also carries closeType, which is 1 when the player closed the
// ad.
inline constexpr const char* kCloseNativeAdv = "/c/closeNativeAdv";
// The answer comes under kClickNativeAdvResult, whose record has no fields, or under
// kClickAdvResult, which carries a code and the userData.
inline constexpr const char* kClickNativeAdv = "/c/clickNativeAdv";
// Start and stop share this path; the action text in C_recorderGameVideo tells them apart.
inline constexpr const char* kRecorderGameVideo = "/c/recorderGameVideo";
inline constexpr const char* kShareGameVideo = "/c/shareGameVideo";
inline constexpr const char* kInstallShortcut = "/c/installShortcut";
// Sends the same record as kInstallShortcut, so only the path tells the two requests apart.
inline constexpr const char* kGetShortcutState = "/c/getShortcutState";
inline constexpr const char* kOpenShare = "/c/openShare";
inline constexpr const char* kOpenJump = "/c/openJump";
// Sends an empty object, while other requests without content send null.
inline constexpr const char* kJumpLeisureSubject = "/c/jumpLeisureSubject";
// The request carries null; the prices come back in R_StorePay.
inline constexpr const char* kGetDynamicPayInfo = "/c/getDynamicPayInfo";
inline constexpr const char* kOpenPay = "/c/openPay";
// The gift-code answer comes back under this same path.
inline constexpr const char* kUseCdkey = "/c/useCdkey";
inline constexpr const char* kGetUserCloudStorage = "/c/getUserCloudStorage";
// The reply is dropped, so code that sends this must not wait for one.
inline constexpr const char* kSetUserCloudStorage = "/c/setUserCloudStorage";
inline constexpr const char* kOpenAdvancedSetting = "/c/openAdvancedSetting";
inline constexpr const char* kExitGame = "/c/exitGame";
inline constexpr const char* kOpenInviteComment = "/c/openInviteComment";
// Its data is an array of texts, not a record from SdkStruct.
inline constexpr const char* kPostBulkstat = "/c/postBulkstat";

// SDK to game.
inline constexpr const char* kGetBaseChannelInfoResult = "/c/getBaseChannelInfoResult";
// Answers kSetVersion and also carries the remote configuration in vexInfo, which kVexInfoResult
// delivers alone.
inline constexpr const char* kChannelInfoResult = "/c/channelInfoResult";
inline constexpr const char* kVexInfoResult = "/c/vexInfoResult";
inline constexpr const char* kRecorderGameVideoResult = "/c/recorderGameVideoResult";
inline constexpr const char* kShareGameVideoResult = "/c/shareGameVideoResult";
inline constexpr const char* kInstallShortcutResult = "/c/installShortcutResult";
inline constexpr const char* kGetShortcutStateResult = "/c/getShortcutStateResult";
inline constexpr const char* kShareResult = "/c/shareResult";
inline constexpr const char* kOpenJumpResult = "/c/openJumpResult";
// No request in kCommandTable names this path or kJumpOtherGameRewardResult as its answer; their
// records echo userData as any JSON value.
inline constexpr const char* kJumpOtherGameResult = "/c/jumpOtherGameResult";
inline constexpr const char* kJumpOtherGameRewardResult = "/c/jumpOtherGameRewardResult";
inline constexpr const char* kGetDynamicPayInfoResult = "/c/getDynamicPayInfoResult";
// Answers kOpenPay with R_openPay, in which userData is the goods id.
inline constexpr const char* kPayResult = "/c/payResult";
// Arrives without a current kOpenPay, so its handler cannot count on a purchase being under way.
inline constexpr const char* kPrePayResult = "/c/prePayResult";
inline constexpr const char* kGetUserCloudStorageResult = "/c/getUserCloudStorageResult";
inline constexpr const char* kSetUserCloudStorageResult = "/c/setUserCloudStorageResult";  // no parser
inline constexpr const char* kOpenAdvResult = "/c/openAdvResult";
inline constexpr const char* kOpenNativeAdvResult = "/c/openNativeAdvResult";
inline constexpr const char* kClickNativeAdvResult = "/c/clickNativeAdvResult";
inline constexpr const char* kClickAdvResult = "/c/clickAdvResult";

// Seen from the game. kUseCdkey has a row for each direction, so a path alone does not identify a
// row; a search must compare the direction too.
enum class Direction { GameToSdk, SdkToGame };

// One row of the protocol table. The views do not own their text; the table fills them from string
// literals, which last for the whole program.
struct Command {
  std::string_view path;
  Direction direction;
  // The record in "data": a SdkStruct name, or "null", "texts" (array of texts), "{}" or "tree".
  std::string_view data;
  // The answer's path for requests ("" when none is handled); the handler's name for results.
  std::string_view answer;
};

inline constexpr Direction kOut = Direction::GameToSdk;
inline constexpr Direction kIn = Direction::SdkToGame;

// There are 22 outgoing rows followed by 21 incoming ones, 43 in all. The size is written out, so
// a new row needs it raised: one row too many does not compile, while a size set too large
// compiles and fills the rest with rows that have an empty path and the direction GameToSdk.
inline constexpr std::array<Command, 43> kCommandTable{{
    {kGetBaseChannelInfo, kOut, "null", kGetBaseChannelInfoResult},
    {kSetVersion, kOut, "C_setVersion", kChannelInfoResult},
    {kOpenAdv, kOut, "C_openAdv", kOpenAdvResult},  // native kinds answer kOpenNativeAdvResult
    {kCloseAdv, kOut, "C_closeAdv", ""},
    {kCloseNativeAdv, kOut, "C_closeNativeAdv", ""},
    {kClickNativeAdv, kOut, "C_clickNativeAdv", kClickNativeAdvResult},  // or kClickAdvResult
    {kRecorderGameVideo, kOut, "C_recorderGameVideo", kRecorderGameVideoResult},
    {kShareGameVideo, kOut, "C_shareGameVideo", kShareGameVideoResult},
    {kInstallShortcut, kOut, "C_installShortcut", kInstallShortcutResult},
    {kGetShortcutState, kOut, "C_installShortcut", kGetShortcutStateResult},
    {kOpenShare, kOut, "C_openShare", kShareResult},
    {kOpenJump, kOut, "C_openJumpGame", kOpenJumpResult},
    {kJumpLeisureSubject, kOut, "{}", ""},
    {kGetDynamicPayInfo, kOut, "null", kGetDynamicPayInfoResult},
    {kOpenPay, kOut, "C_openPay", kPayResult},
    {kUseCdkey, kOut, "C_useCdkey", kUseCdkey},
    {kGetUserCloudStorage, kOut, "C_getUserCloudStorage", kGetUserCloudStorageResult},
    {kSetUserCloudStorage, kOut, "C_setUserCloudStorage", ""},
    {kOpenAdvancedSetting, kOut, "null", ""},
    {kExitGame, kOut, "null", ""},
    {kOpenInviteComment, kOut, "null", ""},
    {kPostBulkstat, kOut, "texts", ""},
    {kGetBaseChannelInfoResult, kIn, "R_getBaseChannelInfoResult", "mgrSdk.onBaseChannelInfoResult_V6"},
    {kChannelInfoResult, kIn, "R_channelInfoResult", "mgrSdk.onChannelInfoResult_V6"},
    {kVexInfoResult, kIn, "R_vexInfoResult", "mgrSdk.onVexInfoResult"},
    {kRecorderGameVideoResult, kIn, "R_recorderGameVideoResult", "mgrSdk.onRecorderGameVideoResult"},
    {kShareGameVideoResult, kIn, "R_shareGameVideoResult", "mgrSdk.onShareGameVideoResult"},
    {kInstallShortcutResult, kIn, "R_installShortcutResult", "mgrSdk.onInstallShortcutResult"},
    {kGetShortcutStateResult, kIn, "R_getShortcutStateResult", "mgrSdk.onGetShortcutStateResult"},
    {kShareResult, kIn, "R_shareResult", "mgrSdk.onShareResult"},
    {kOpenJumpResult, kIn, "R_openJumpGame", "mgrSdk.onOpenJumpResult"},
    {kJumpOtherGameResult, kIn, "R_jumpOtherGameNormal", "mgrSdk.onJumpOtherGameResult"},
    {kJumpOtherGameRewardResult, kIn, "R_jumpOtherGameReward", "mgrSdk.onJumpOtherGameRewardResult"},
    {kUseCdkey, kIn, "tree", "mgrSdk.onUseCDKResult"},
    {kGetDynamicPayInfoResult, kIn, "R_StorePay", "mgrSdk.onGetDynamicPayInfoResult"},
    {kPayResult, kIn, "R_openPay", "mgrSdk.onPayGoodsResult"},
    {kPrePayResult, kIn, "R_PrePayResult", "mgrSdk.onBeforePayResult"},
    {kGetUserCloudStorageResult, kIn, "R_getUserCloudStorage", "mgrSdk.onGetUserCloudStorageResult"},
    {kOpenAdvResult, kIn, "R_openAdvResult", "mgrAdv.onAdvShowResult_V6"},
    {kOpenNativeAdvResult, kIn, "R_openNativeAdvResult", "mgrAdv.openNativeAdvResult"},
    {kClickNativeAdvResult, kIn, "R_clickNativeAdvResult", "mgrAdv.clickNativeAdvResult_V6"},
    {kClickAdvResult, kIn, "R_clickAdvResult", "mgrAdv.clickAdvResult_V6"},
    {kSetUserCloudStorageResult, kIn, "R_setUserCloudStorage", ""},  // no parser: dropped
}};

}  // namespace SdkCmd
