// The centre of the in-process SDK: starts it (package configuration, then the configured modules
// one at a time, then listeners, remote configuration, statistics and ads), turns every command
// text from the game into an event on the SDK event bus, and sends every answer back through the
// one response callback. Answers are either direct (0.05 s later) or held back until the game's
// version report has arrived ("/c/setVersion"), then flushed in send order every 0.1 s.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "platform/scene/Component.h"
#include "sdk/base/QFModuleBase.h"
#include "sdk/base/QFModuleFactory.h"
#include "sdk/event/QFEvent.h"
#include "sdk/tools/QFSingleton.h"
#include "sdk/tools/QFTimer.h"

namespace QFSDK::Base {

class QFSdkManager : public Tools::QFDDOLSingleton<QFSdkManager> {
 public:
  static constexpr const char* TAG = "Base/QFSdkManager";
  // Texts longer than this are cut in the log and the communication log.
  static constexpr size_t kLogTextLimit = 512;
  // Entries kept in the communication log (nothing reads it; it only helps a debugger).
  static constexpr size_t kCommunicationLogSize = 64;

  using InitCallback = std::function<void(bool)>;
  using ResponseCallback = std::function<void(const std::string&)>;

  // Starts the SDK; callback(true) once start-up has completed, resCallback gets every message
  // for the game (one command envelope text each). A second call keeps the listeners and the
  // flush it already has and runs configuration and modules again.
  static void Init(InitCallback callback, ResponseCallback resCallback);
  // One command text from the game. Malformed texts and failing handlers are logged and
  // answered with nothing.
  static void JsonAPI(const std::string& requestS);
  // data null becomes {}. lineUp: hold back until the version report.
  static void SendMsgToGame(const std::string& cmd, const platform::Json& data, bool lineUp);
  static void CacheCommunicationLog(const std::string& requestS);
  // The ad-owner class names (registered with Ad::QFAdvRegistry) of the loaded modules, in
  // module order (the demo network's owner while its ad mode is on).
  static std::vector<std::string> getAllAdvBaseTypes();

  // Start-up steps.
  void LoadConfig();
  void InitModule();
  void InitModuleClass(std::function<void()> initSuccessAction);
  void InitModuleInstance(std::vector<const QFModuleFactory::Entry*> moduleKeyList,
                          std::function<void()> initSuccessAction);

  // The application gained (true) or lost focus.
  void OnApplicationFocus(bool hasFocus);

  bool isSetVersion = false;
  const std::vector<std::shared_ptr<QFModuleBase>>& modules() const { return moduleObjectCache; }
  const std::deque<std::string>& pendingResponses() const { return responseCacheList; }
  const std::deque<platform::Json>& communicationLog() const { return communicationLogList; }

  void awake() override;

  // The names whose classes are created first, in this order.
  static const std::vector<std::string>& preferredOrder();

 private:
  void startUpClosure();
  void flush();
  void deliver(const std::string& text);
  void listen(const std::string& eventName, std::function<void(Event::QFEvent&)> handler);
  void registerBaseListener();
  void registerCommandListeners();
  void registerAfterVersionListeners();

  void onSetVersion(Event::QFEvent& e);
  void onPostBulkstat(Event::QFEvent& e);
  void onGetAdvState(Event::QFEvent& e);
  void onOpenAdv(Event::QFEvent& e);
  void onCloseAdv(Event::QFEvent& e, const char* resultCmd, bool readCloseType);
  void onClickNativeAdv(Event::QFEvent& e);

  ResponseCallback responeCallback;
  InitCallback initCallback;
  std::deque<std::string> responseCacheList;
  std::deque<platform::Json> communicationLogList;
  std::vector<std::shared_ptr<QFModuleBase>> moduleObjectCache;

  std::vector<Event::QFEventCallBackPtr> listeners_;
  bool baseListening_ = false;
  bool commandsListening_ = false;
  bool afterVersionListening_ = false;
  std::shared_ptr<Tools::QFTimer> flushTimer_;

 public:
  // Payloads (public for tests).
  static platform::Json basePayload();
  static platform::Json channelPayload();
  static platform::Json vexChangePayload();
  // The text as it may appear in a log: cloud-save data left out, cut to kLogTextLimit.
  static std::string loggable(const std::string& text);
};

}  // namespace QFSDK::Base
