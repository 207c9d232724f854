/*
 * Routes commands, save-file calls and SDK texts through one bridge, chosen on first use unless
 * one was installed. Texts from the SDK come back through recieveFromSdk to a single replaceable
 * callback. Two starts share the bridge: init records its answer in isAllowStartGame, while
 * InitSdk records it in bInit, which gates the capitalised functions. File names are checked here,
 * before a bridge sees them.
 */
#include "channel/bridge/QFSdkMiddleware.h"

#include "channel/bridge/AndroidBridge.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"

namespace QFSDK::Reflecter {

namespace {
constexpr const char* kSetVersionCmd = R"({"cmd":"/c/setVersion","data":{}})";
constexpr const char* kInitTwice = "QFSdkMiddleware-InitSdk:初始化只需要调用一次";
constexpr const char* kNoOption = "QFSdkMiddleware-InitSdk:初始化参数不能为空";
constexpr const char* kNoInitAction = "QFSdkMiddleware-InitSdk:初始化回调不能为空";
constexpr const char* kDebugMode = "当前处于调试模式，正式出包环境下请关闭！";
constexpr const char* kNotInited = "QFSdkMiddleware-Request:sdk初始化完毕后方可调用";

// Refused names never reach the bridge, whichever is installed.
bool refused(const std::string& file, const char* what) {
  if (platform::files::isSafeName(file)) return false;
  platform::log::errorf("QFSdkMiddleware.{}: refused file name \"{}\": names stay inside the save folder", what, file);
  return true;
}

const int kResetHook = platform::registerResetHook("QFSdkMiddleware", [] { QFSdkMiddleware::resetForTests(); });

// Where no SDK is installed: nothing answers, and the save files are not kept.
class NoBridge final : public QFSDKBridge {
 public:
  void initSDK(BoolCallback, TextCallback) override { said(); }
  void request(const std::string&, TextCallback) override { said(); }
  // Still answers, because the caller may be waiting; the file counts as missing, not as
  // unreadable.
  void readFile(const std::string&, FileCallback callback) override {
    said();
    if (callback) callback(platform::files::ReadResult::notFound());
  }
  bool writeFile(const std::string&, const std::string&) override {
    said();
    return false;
  }
  void deleteFile(const std::string&) override { said(); }

 private:
  void said() {
    if (said_) return;
    said_ = true;
    platform::log::warning("QFSdkMiddleware: no SDK bridge is installed on this platform; commands are dropped");
  }
  bool said_ = false;
};
}  // namespace

// The one place that chooses the bridge. Android talks to the channel SDK's Java side; every
// other platform answers in process (the in-process SDK keeps the save files in its game-file
// store).
std::shared_ptr<QFSDKBridge> QFSdkMiddleware::makePlatformBridge() {
  (void)kResetHook;
  if (platform::Application::isAndroid()) return std::make_shared<AndroidBridge>();
  if (makeInProcessBridge) return makeInProcessBridge();
  return std::make_shared<NoBridge>();
}

QFSDKBridge& QFSdkMiddleware::sdkBridge() {
  // The choice is made once and kept, so makeInProcessBridge has to be set before the first call
  // that reaches a bridge.
  if (!bridge_) bridge_ = makePlatformBridge();
  return *bridge_;
}

// The new bridge is not started here; it learns where to send messages only from its own initSDK
// call.
void QFSdkMiddleware::installBridge(std::shared_ptr<QFSDKBridge> bridge) { bridge_ = std::move(bridge); }

void QFSdkMiddleware::initQfsdk() { init(); }

bool QFSdkMiddleware::init() {
  if (!initHandler_) initHandler_ = [](bool allowed) { isAllowStartGame = allowed; };
  initSDK(initHandler_);
  // True says only that the start was requested; the permission arrives through the handler.
  // AndroidBridge calls it before initSDK returns, but another bridge may answer later.
  return true;
}

void QFSdkMiddleware::initSDK(BoolCallback callback) {
  // The lambda goes through recieveFromSdk instead of capturing responeCallBack, so a callback set
  // or replaced after the start still receives later texts.
  sdkBridge().initSDK(std::move(callback), [](const std::string& text) { recieveFromSdk(text); });
}

void QFSdkMiddleware::request(const std::string& cmd, TextCallback callback) {
  sdkBridge().request(cmd, std::move(callback));
}

void QFSdkMiddleware::readFile(const std::string& file, FileCallback action) {
  // Start-up waits for this callback, so a refused name still answers.
  if (refused(file, "readFile")) {
    if (action) action(platform::files::ReadResult::failed("refused file name \"" + file + "\""));
    return;
  }
  sdkBridge().readFile(file, std::move(action));
}

bool QFSdkMiddleware::writeFile(const std::string& file, const std::string& data) {
  if (refused(file, "writeFile")) return false;
  return sdkBridge().writeFile(file, data);
}

void QFSdkMiddleware::deleteFile(const std::string& file) {
  if (refused(file, "deleteFile")) return;
  sdkBridge().deleteFile(file);
}

void QFSdkMiddleware::recieveFromSdk(const std::string& jsonStr) {
  if (responeCallBack) responeCallBack(jsonStr);
}

void QFSdkMiddleware::respone(TextCallback resCallback) { responeCallBack = std::move(resCallback); }

void QFSdkMiddleware::setVersion(TextCallback) {
  // A bridge that answers through this callback reaches the same response path as one that sends
  // separate messages.
  request(kSetVersionCmd, [](const std::string& text) { recieveFromSdk(text); });
}

void QFSdkMiddleware::logError(const std::string& tag, const std::string& msg) { platform::log::error(tag + ": " + msg); }
void QFSdkMiddleware::logWarning(const std::string& tag, const std::string& msg) {
  platform::log::warning(tag + ": " + msg);
}
void QFSdkMiddleware::log(const std::string& tag, const std::string& msg) { platform::log::info(tag + ": " + msg); }

void QFSdkMiddleware::InitSdk(const InitOption* option) {
  if (initState) {
    logWarning(TAG, kInitTwice);
    return;
  }
  if (!option) {
    logError(TAG, kNoOption);
    return;
  }
  if (!option->initAction) {
    logError(TAG, kNoInitAction);
    return;
  }
  if (option->debug) logWarning(TAG, kDebugMode);
  // Set only after the argument checks, so a rejected call can be repeated, and before the bridge
  // starts, so a call made from inside the callback is refused.
  initState = true;
  // Copied because the bridge may answer after the caller's option is gone.
  BoolCallback action = option->initAction;
  sdkBridge().initSDK(
      [action](bool ok) {
        // Set before action runs, so action can already use Request and the file functions.
        bInit = ok;
        action(ok);
      },
      [](const std::string& text) { recieveFromSdk(text); });
}

void QFSdkMiddleware::Respone(TextCallback resCallback) {
  // Unlike respone, this keeps a callback that is already set; the first one wins.
  if (!responeCallBack) responeCallBack = std::move(resCallback);
}

void QFSdkMiddleware::Request(const std::string& msg) {
  // init does not set bInit, so after that start alone this and the file functions below still
  // only log the warning.
  if (!bInit) return logWarning(TAG, kNotInited);
  request(msg, nullptr);
}

void QFSdkMiddleware::ReadFile(const std::string& file, TextCallback action) {
  if (!bInit) return logWarning(TAG, kNotInited);
  readFile(file, [action = std::move(action)](const platform::files::ReadResult& r) {
    // Only the text is passed on; whether the file was missing or unreadable stays behind in the
    // result.
    if (action) action(r.text);
  });
}

void QFSdkMiddleware::WriteFile(const std::string& file, const std::string& data) {
  if (!bInit) return logWarning(TAG, kNotInited);
  writeFile(file, data);
}

void QFSdkMiddleware::DeleteFile(const std::string& file) {
  if (!bInit) return logWarning(TAG, kNotInited);
  deleteFile(file);
}

void QFSdkMiddleware::resetForTests() {
  responeCallBack = nullptr;
  initState = bInit = isAllowStartGame = false;
  bridge_.reset();
  // The factory goes along with the bridge, so outside Android the next use gets NoBridge unless a
  // factory or bridge is installed again first.
  makeInProcessBridge = nullptr;
  initHandler_ = nullptr;
}

}  // namespace QFSDK::Reflecter
