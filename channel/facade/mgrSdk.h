// The game's facade over the SDK command bridge: the base channel information asked for at
// launch, the version report whose channel result carries the capability switches and the
// remote configuration, and the by-name overwrite of vex_db that every remote configuration
// makes. A component of the persistent entry object; all state is static. Also the start-up
// parts of cloud saving and the held-back purchase results.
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

  // Registers the handlers of the SDK's answers.
  void awake() override;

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

  // "/c/getUserCloudStorage"; the answer sends "SDK_GET_USER_CLOUD_STORAGE" with the cloud copy
  // (std::string) for code 1, else with no payload.
  static void getUserCloudStorage();
  static void onGetUserCloudStorageResult(const SdkStruct::R_getUserCloudStorage& e);
  // "/c/setUserCloudStorage"; its answer is ignored.
  static void setUserCloudStorage(const std::string& recordData);
  // "/c/prePayResult" with code 1: "SDK_PAY_GOODS_SUC" with the goods id (std::string), held
  // back while laterMsgList exists.
  static void onBeforePayResult(const SdkStruct::R_PrePayResult& data);
  // Sends the held-back messages in arrival order and stops holding any back.
  static void startAllLaterMsg();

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
