// The in-process SDK's own event bus (apart from the game's message bus). Commands from the game
// are dispatched under their path, SDK events under names starting "/sdk/". Listeners run highest
// priority first (equal priorities in registration order); a listener that stops the dispatch
// owns the event. Synchronous and main-thread only; a throwing listener's failure reaches the
// dispatcher's caller.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/event/QFEvent.h"

namespace QFSDK::Event {

class QFSDKEventDispatcher {
 public:
  static constexpr const char* TAG = "QFSDKEventDispatcher";

  static QFSDKEventDispatcher& getInstance();

  // False (with a warning) for a priority below 1 or a callback object already registered under the name.
  bool addEventListener(const std::string& eventName, int priority, const QFEventCallBackPtr& eventCallBack);
  // Removed after its first call.
  bool addOnceEventListener(const std::string& eventName, int priority, const QFEventCallBackPtr& eventCallBack);

  // True when at least one listener was called.
  bool dispatchEvent(const std::string& eventName, platform::Json param = nullptr);
  bool dispatchEvent(QFEvent& uEvent);
  bool executeEvent(QFEvent& uEvent);
  // The event's return value; null when nobody listens.
  platform::Json dispatchWithReturn(const std::string& type, platform::Json data = nullptr);

  // Removes the registration of that callback object.
  bool removeEventListener(const std::string& eventName, const QFEventCallBackPtr& listener);
  bool removeEvent(const std::string& eventName);
  bool hasEvent(const std::string& eventName) const;
  // Registrations under a name, for tests and diagnostics.
  int listenerCount(const std::string& eventName) const;

 private:
  using List = std::vector<std::shared_ptr<QFEventListener>>;
  bool addListener(const std::string& eventName, int priority, const QFEventCallBackPtr& listener, bool dispatchOnce);

  // A dispatch keeps its list alive while listeners run, and stores it back afterwards.
  std::map<std::string, std::shared_ptr<List>> eventTable;

  static inline std::shared_ptr<QFSDKEventDispatcher> instance;
  static inline std::mutex syncLock;
};

}  // namespace QFSDK::Event
