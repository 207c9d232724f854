// The in-process SDK's name tables: ad constants and every command path and SDK event name.
#pragma once

#include <string>

namespace QFSDK::Base {

// Groups constants and one path rule, so it needs no instance. The names are plain character
// pointers: comparing two with == compares addresses, so convert one side to std::string, as
// resultPathFor does through its parameter.
class QFConstant {
 public:
  // The states start at 1, which leaves 0 free of meaning among them.
  static constexpr int ADV_PRELOAD_STATE_READY = 1;
  static constexpr int ADV_PRELOAD_STATE_LOADING = 2;
  static constexpr int ADV_PRELOAD_STATE_NOAD = 3;

  // Compare against the exact code. OBSOLETE is 2, so a plain nonzero test would take it for a
  // success.
  static constexpr int ADV_RESULT_CODE_SUCCESS = 1;
  static constexpr int ADV_RESULT_CODE_FAILED = 0;
  static constexpr int ADV_RESULT_CODE_OBSOLETE = 2;

  static constexpr int ADV_MUST_DEFAULT_WEIGHT = 100;
  static constexpr int ADV_RANDOM_DEFAULT_WEIGHT = 1;
  static constexpr int ADV_DISABLE_DEFAULT_WEIGHT = 0;

  // Requests and answers share the "/c/" prefix, so the prefix does not tell the direction; the
  // "/sdk/" names are events. An answer constant must equal what resultPathFor yields for its
  // command, or the game would wait on a path that differs from the listed one.
  class QFCmd {
   public:
    // Commands the game sends.
    static constexpr const char* CMD_GETBASECHANNELINFO = "/c/getBaseChannelInfo";
    // Answers under "/c/setVersionResult" by the general rule, though no constant below names that
    // path; the same goes for exitGame.
    static constexpr const char* CMD_SERVERSION = "/c/setVersion";
    static constexpr const char* CMD_EXITGAME = "/c/exitGame";
    static constexpr const char* CMD_USE_CDKEY = "/c/useCdkey";  // answered under the same path
    static constexpr const char* CMD_OPEN_ADV = "/c/openAdv";
    static constexpr const char* CMD_CLOSE_ADV = "/c/closeAdv";
    static constexpr const char* CMD_CLOSE_NATIVE_ADV = "/c/closeNativeAdv";
    static constexpr const char* CMD_CLICK_NATIVE_ADV = "/c/clickNativeAdv";
    // One of the exceptions: the answer is "/c/payResult", not "/c/openPayResult".
    static constexpr const char* CMD_OPEN_PAY = "/c/openPay";
    static constexpr const char* CMD_POST_BULK_STAT = "/c/postBulkstat";
    static constexpr const char* CMD_GET_ADV_STATE = "/c/getAdvState";
    static constexpr const char* CMD_RECORDER_GAME_VIDEO = "/c/recorderGameVideo";
    // Another exception, answered under "/c/shareResult". Sharing a game video follows the general
    // rule instead.
    static constexpr const char* CMD_OPEN_SHARE = "/c/openShare";
    static constexpr const char* CMD_SHARE_GAME_VIDEO = "/c/shareGameVideo";
    static constexpr const char* CMD_USER_LOGIN = "/c/userLogin";
    static constexpr const char* CMD_USER_IS_LOGIN = "/c/userIsLogin";
    static constexpr const char* CMD_PHONE_VIBRATE = "/c/phoneVibrate";
    static constexpr const char* CMD_FOLLOW_OFFICIAL_ACCOUNT = "/c/followOfficialAccount";
    static constexpr const char* CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE = "/c/getFollowOfficialAccountState";
    static constexpr const char* CMD_GET_SHORTCUT_STATE = "/c/getShortcutState";
    static constexpr const char* CMD_INSTALL_SHORTCUT = "/c/installShortcut";
    // The path says "UserCloudStorage" while the constant does not, so search for the path when
    // tracing messages.
    static constexpr const char* CMD_GET_CLOUD_STORAGE = "/c/getUserCloudStorage";
    static constexpr const char* CMD_SET_CLOUD_STORAGE = "/c/setUserCloudStorage";
    static constexpr const char* CMD_CHECK_TIME_CHANGE = "/c/checkTimeChange";

    // SDK-internal events.
    static constexpr const char* CMD_SDK_ON_GAME_START = "/sdk/onGameStart";
    static constexpr const char* CMD_SDK_ON_GAME_PAUSE = "/sdk/onGamePause";
    static constexpr const char* CMD_SDK_ON_GAME_RESUME = "/sdk/onGameResume";
    static constexpr const char* CMD_SDK_VEX_WILL_CHANGE = "/sdk/vex_will_change";
    // QFConfig and QFChannelInfo subscribe with this path written out as a literal. Changing it
    // here alone would cut them off from the notice.
    static constexpr const char* CMD_SDK_VEX_DID_CHANGE = "/sdk/vex_did_change";

    // Messages to the game.
    static constexpr const char* RECMD_GETBASECHANNELINFO_RESULT = "/c/getBaseChannelInfoResult";
    // No command above leads to this path through resultPathFor; the same holds for the vexInfo,
    // rewardAdv, clickAdv, openNativeAdv and closeAllAdvByType results.
    static constexpr const char* RECMD_CHANNELINFO_RESULT = "/c/channelInfoResult";
    static constexpr const char* RECMD_VEXINFO_RESULT = "/c/vexInfoResult";
    static constexpr const char* RECMD_OPENADV_RESULT = "/c/openAdvResult";
    static constexpr const char* RECMD_REWARDADV_RESULT = "/c/rewardAdvResult";
    static constexpr const char* RECMD_CLICKADV_RESULT = "/c/clickAdvResult";
    static constexpr const char* RECMD_CLOSEADV_RESULT = "/c/closeAdvResult";
    static constexpr const char* RECMD_OPENNATIVEADV_RESULT = "/c/openNativeAdvResult";
    static constexpr const char* RECMD_CLOSENATIVEADV_RESULT = "/c/closeNativeAdvResult";
    static constexpr const char* RECMD_CLICKNATIVEADV_RESULT = "/c/clickNativeAdvResult";
    static constexpr const char* RECMD_CLOSEALLADVBYTYPE_RESULT = "/c/closeAllAdvByTypeResult";
    // Reached only through the special case in resultPathFor, as is RECMD_SHARE_RESULT.
    static constexpr const char* RECMD_OPENPAY_RESULT = "/c/payResult";
    static constexpr const char* RECMD_RECORDERGAMEVIDEO_RESULT = "/c/recorderGameVideoResult";
    // The constant's spelling differs from its path, which is regular and matches
    // CMD_SHARE_GAME_VIDEO plus "Result".
    static constexpr const char* RECMD_SAHREGAMEVIDEO_RESULT = "/c/shareGameVideoResult";
    static constexpr const char* RECMD_SHARE_RESULT = "/c/shareResult";
    static constexpr const char* RECMD_USERLOGIN_RESULT = "/c/userLoginResult";
    static constexpr const char* RECMD_USERISLOGIN_RESULT = "/c/userIsLoginResult";
    static constexpr const char* RECMD_PHONEVIBRATE_RESULT = "/c/phoneVibrateResult";
    static constexpr const char* RECMD_FOLLOWOFFICIALACCOUNT_RESULT = "/c/followOfficialAccountResult";
    static constexpr const char* RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT = "/c/getFollowOfficialAccountStateResult";
    // Pairs with CMD_GET_SHORTCUT_STATE despite the different name: the general rule gives exactly
    // this path.
    static constexpr const char* RECMD_GET_INSTALLSHORTCUT_STATE_RESULT = "/c/getShortcutStateResult";
    static constexpr const char* RECMD_INSTALLSHORTCUT_RESULT = "/c/installShortcutResult";
    static constexpr const char* RECMD_POSTBULKSTAT_RESULT = "/c/postBulkstatResult";
    static constexpr const char* RECMD_GETADVSTATE_RESULT = "/c/getAdvStateResult";
    static constexpr const char* RECMD_GET_CLOUD_STORAGE_RESULT = "/c/getUserCloudStorageResult";
    static constexpr const char* RECMD_SET_CLOUD_STORAGE_RESULT = "/c/setUserCloudStorageResult";
    // An answer path like its neighbours, although the constant lacks their _RESULT ending.
    static constexpr const char* RECMD_CHECK_TIME_CHANGE = "/c/checkTimeChangeResult";

    // The path the game waits on for a command's answer: most add "Result", a few are named
    // apart, and the gift code answers under its own path.
    static std::string resultPathFor(const std::string& cmd);
  };
};

}  // namespace QFSDK::Base
