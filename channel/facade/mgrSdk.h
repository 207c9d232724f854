// The game's facade over the SDK command bridge: the base channel information asked for at
// launch, the version report whose channel result carries the capability switches and the
// remote configuration, and the by-name overwrite of vex_db that every remote configuration
// makes; then one call per channel feature (desktop shortcut, sharing, cross-promotion,
// payments, gift codes, cloud save, recording, review prompt, exit), each answer turned into a
// message, a tip, a save-record entry or an inventory change. A component of the persistent
// entry object; all state is static.
//
// Sections: channel information and remote configuration; desktop shortcut; sharing;
// cross-promotion; payments; gift codes; cloud save; recording; other commands; exit.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channel/records/SdkStruct.h"
#include "platform/codec/Json.h"
#include "platform/scene/Component.h"

class mgrSdk : public platform::Component {
 public:
  struct LaterMsg {
    std::string msgId;
    std::any data;
  };

  static constexpr const char* RECORD_INSTALL_SHORTCUT = "RECORD_INSTALL_SHORTCUT";

  // True once the channel result has been applied; never reset. The splash waits for it.
  static inline bool isChnResult = false;
  // The channel result's appName in lower case; nothing reads it.
  static inline std::optional<std::string> h5_channel;
  // The user id of the channel result, sent with gift codes.
  static inline std::optional<std::string> uuid;
  // Null until "/c/getBaseChannelInfoResult" arrives (then English, no licence text).
  static inline std::optional<SdkStruct::R_getBaseChannelInfoResult> baseChannelInfo;
  static inline std::vector<SdkStruct::JumpInfoData> _testJumpInfo;
  // Purchase successes held back until start-up ends; none once startAllLaterMsg ran.
  static inline std::optional<std::vector<LaterMsg>> laterMsgList = std::vector<LaterMsg>{};
  // Rebuilds the ad manager's cool-downs and caps from vex_db; run after every overwrite, before
  // "SDK_VEX_CHANGED". The ad manager installs it; unset, nothing is rebuilt.
  static inline std::function<void()> rebuildAdTables;
  // Adds to the inventory (mItem.addItem; reason -1 keeps it out of the statistics). The
  // composition installs it; unset, a grant is logged and dropped.
  static inline std::function<void(const std::string& itemId, int count, int reason)> addItem;

  // Registers the parsers of the facade's 16 answers.
  void awake() override;

  // ---- channel information and remote configuration

  // "/c/getBaseChannelInfo" without data.
  static void getBaseChannelInfo();
  static void onBaseChannelInfoResult_V6(const SdkStruct::R_getBaseChannelInfoResult& data);
  // "/c/setVersion" with an empty record; the answer is "/c/channelInfoResult".
  static void setVersion();
  static void onChannelInfoResult_V6(const SdkStruct::R_channelInfoResult& data);
  // Overwrites every vex_db field the JSON object names, then rebuilds the ad tables and sends
  // "SDK_VEX_CHANGED" once, also for no text or a text that does not parse.
  static void hotfixVex_V6(const std::optional<std::string>& jsonStr);
  static void onVexInfoResult(const SdkStruct::R_vexInfoResult& data);

  // ---- desktop shortcut

  // "/c/installShortcut"; codes 1 and 2 store "1" under RECORD_INSTALL_SHORTCUT and send
  // "SDK_INSTALL_SHORTCUT_SUC" with the user data (std::string); others only warn.
  static void installShortcut(const SdkStruct::Text& userData);
  static void onInstallShortcutResult(const SdkStruct::R_installShortcutResult& data);
  // "/c/getShortcutState"; the answer sets vex_db.isSupportInstallShortcut to (state == 1) and
  // sends "SDK_GET_SHORTCUT_STATE_SUC" with a ShortcutState, whatever its code.
  static void getShortcutState(const SdkStruct::Text& userData);
  static void onGetShortcutStateResult(const SdkStruct::R_getShortcutStateResult& data);
  static bool isInstallShortcut();

  // ---- sharing

  // "/c/openShare" with only the user data; "SDK_SHARE_SUC" or "SDK_SHARE_FAIL" (std::string).
  static void share(const SdkStruct::Text& userData);
  static void onShareResult(const SdkStruct::R_shareResult& data);
  // isShareEnabled and the first entry of some_function is 1.
  static bool canShare();

  // ---- cross-promotion

  // "/c/openJump" for this game; code 1 sends "SDK_OPEN_JUMP_RESULT" with the whole record.
  static void openJump(const std::string& type, int count);
  static void onOpenJumpResult(const SdkStruct::R_openJumpGame& data);
  // Logs the pick and sends nothing: the protocol has no request for opening another game.
  static void jumpOtherGame(const std::string& gameIndex, const std::string& type, const std::string& userData);
  // Code 1: "SDK_JUMP_GAME_SUC" with the user data (platform::Json); else the text is logged.
  static void onJumpOtherGameResult(const SdkStruct::R_jumpOtherGameNormal& data);
  // Code 1: grants the first [item id, count] pair, then "SDK_JUMP_GAME_REWARD" (platform::Json).
  static void onJumpOtherGameRewardResult(const SdkStruct::R_jumpOtherGameReward& data);
  // some_function has a tenth entry and it is 1.
  static bool canRewardJumpOtherGame();
  // "/c/jumpLeisureSubject" with {}.
  static void openMoreWonderful();

  // ---- payments

  // "/c/getDynamicPayInfo"; code 1 sends "GET_STORE_PRICE_SUC" with the R_StorePay, every answer
  // tips its text.
  static void storePay();
  static void onGetDynamicPayInfoResult(const SdkStruct::R_StorePay& data);
  // Shows the wait indicator "WAIT_PAY_GOODS_RESULT" until the next "/c/payResult", then sends
  // "/c/openPay"; userData is the goods id that "SDK_PAY_GOODS_SUC" carries back.
  static void openPay(const std::string& payId, const std::string& userData);
  static void onPayGoodsResult(const SdkStruct::R_openPay& data);
  // "/c/prePayResult" with code 1: "SDK_PAY_GOODS_SUC" with the goods id (std::string), held
  // back while laterMsgList exists.
  static void onBeforePayResult(const SdkStruct::R_PrePayResult& data);
  // Sends the held-back messages in arrival order and stops holding any back.
  static void startAllLaterMsg();

  // ---- gift codes

  // "/c/useCdkey" with the user id; an empty code tips "请输入兑换码!" and sends nothing.
  static void sendCDK(const std::string& cdkStr);
  // The answer as a tree {"code", "data"}: code "1" with a list of {"goodsid", "count"} grants
  // every entry (reason 6) and sends "SDK_USE_CDK_SUC" with the std::vector<ItemInfo>; a list
  // with any bad entry grants nothing; "-1" tips the SDK's text; anything else tips the failure.
  static void onUseCDKResult(const platform::Json& tree);

  // ---- cloud save

  // "/c/getUserCloudStorage"; the answer sends "SDK_GET_USER_CLOUD_STORAGE" with the cloud copy
  // (std::string) for code 1, else with no payload.
  static void getUserCloudStorage();
  static void onGetUserCloudStorageResult(const SdkStruct::R_getUserCloudStorage& e);
  // "/c/setUserCloudStorage"; its answer is ignored.
  static void setUserCloudStorage(const std::string& recordData);

  // ---- recording (the state is mgrVideoRecorder's)

  // "/c/recorderGameVideo" for the actions "start" and "stop"; any other action sends nothing.
  static void recordGameVideo(const std::string& action, float durationTime);
  // Its answer changes nothing.
  static void onRecorderGameVideoResult(const SdkStruct::R_recorderGameVideoResult& data);
  // Nothing while a recording runs; a recording shorter than the shortest shareable tips
  // "视频分享失败"; else "/c/shareGameVideo".
  static void shareVideo(const std::string& userData, const std::string& videoTag);
  // Code 1: "SDK_VIDEO_SHARE_SUC", else "SDK_VIDEO_SHARE_FAIL", each with the user data (std::string).
  static void onShareGameVideoResult(const SdkStruct::R_shareGameVideoResult& data);

  // ---- other commands without data

  // The channel's privacy and advanced settings page.
  static void openAdvancedSetting();
  // The store-review prompt; mgrChannel.tryOpenReview decides when.
  static void openReview();

  // ---- exit

  // The back key: the channel's own exit when vex_db.isThirdExit is on, else the quit question.
  static void exitGame();
  // "/c/exitGame" without data: the channel SDK leaves.
  static void thirdExitGame();
  // Asks the text of language id "1364"; yes logs "退出游戏" and quits, no does nothing.
  static void _exitGame();
  // Shows a yes/no question and calls `yes` on yes; the feedback dialogs install it. Unset, the
  // question cannot be asked and the game keeps running (a stray back key never quits unasked).
  static inline std::function<void(const std::string& text, std::function<void()> yes)> confirmExit;

  static void resetForTests();
};
