// The static seam between the game and the installed SDK bridge: starts the bridge, holds the
// start permission the splash waits for, passes command texts out and every incoming text to
// one response callback, and offers the save-file functions the save record uses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "channel/bridge/QFSDKBridge.h"

namespace QFSDK::Reflecter {

class QFSdkMiddleware {
 public:
  static inline const std::string TAG = "QFSdkMiddleware";

  // Where incoming texts go; unset until SdkBridge::init sets it.
  static inline TextCallback responeCallBack;
  static inline bool initState = false;
  static inline bool bInit = false;
  // The start permission: false until the installed bridge's start calls back.
  static inline bool isAllowStartGame = false;

  struct InitOption {
    bool debug = false;
    BoolCallback initAction;
  };

  // Makes the bridge of platforms other than Android: the composition installs the in-process
  // SDK's. Unset: a bridge that drops every command and never allows the start (logged once).
  static inline std::function<std::shared_ptr<QFSDKBridge>()> makeInProcessBridge;

  // The installed bridge: the platform's own from first use on (see makePlatformBridge).
  static QFSDKBridge& sdkBridge();
  // Replaces the installed bridge (tests install fakes); null goes back to the platform's own.
  static void installBridge(std::shared_ptr<QFSDKBridge> bridge);

  // The game's start (SdkBridge::init).
  static void initQfsdk();
  static bool init();
  static void initSDK(BoolCallback callback);

  static void request(const std::string& cmd, TextCallback callback);
  // Save files, named relative to the bridge's save folder ("/" makes sub-folders). Empty and
  // absolute names, ".." parts and backslashes are refused with an error line and never reach
  // the bridge; a refused read still calls back before returning, as unreadable. The bridge's
  // answer says whether a file is missing or unreadable, and a write whether it landed.
  static void readFile(const std::string& file, FileCallback action);
  static bool writeFile(const std::string& file, const std::string& data);
  static void deleteFile(const std::string& file);

  // Hands the text to responeCallBack; dropped while it is unset.
  static void recieveFromSdk(const std::string& jsonStr);
  static void respone(TextCallback resCallback);
  // Sends a fixed "/c/setVersion" command; the argument is not used.
  static void setVersion(TextCallback callback);

  static void logError(const std::string& tag, const std::string& msg);
  static void logWarning(const std::string& tag, const std::string& msg);
  static void log(const std::string& tag, const std::string& msg);

  // A second start with capitalised names that the game does not use; these pass to the bridge
  // only after InitSdk's start has called back.
  static void InitSdk(const InitOption* option);
  static void Respone(TextCallback resCallback);
  static void Request(const std::string& msg);
  static void ReadFile(const std::string& file, TextCallback action);
  static void WriteFile(const std::string& file, const std::string& data);
  static void DeleteFile(const std::string& file);

  static void resetForTests();

 private:
  static std::shared_ptr<QFSDKBridge> makePlatformBridge();
  static inline std::shared_ptr<QFSDKBridge> bridge_;
  static inline BoolCallback initHandler_;
};

}  // namespace QFSDK::Reflecter
