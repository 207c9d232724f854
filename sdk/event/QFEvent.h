// One dispatch on the SDK event bus, and the callback object whose identity is a listener's identity.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/codec/Json.h"

namespace QFSDK::Event {

class QFEvent {
 public:
  static constexpr int PRIORITY_ONE = 1;
  static constexpr int PRIORITY_TWO = 2;
  static constexpr int PRIORITY_NONE = -1;     // refused by addListener
  static constexpr int PRIORITY_DISABLE = -2;  // refused by addListener

  using CallBack = std::function<void(QFEvent&)>;

  // Registering the same object twice under one name is refused; two wrappers around one handler
  // are two listeners.
  class QFEventCallBack {
   public:
    explicit QFEventCallBack(CallBack cb) : callBack(std::move(cb)) {}
    void onCall(QFEvent& e) const {
      if (callBack) callBack(e);
    }
    CallBack callBack;
  };

  QFEvent(std::string name, platform::Json payload) : eventName(std::move(name)), param(std::move(payload)) {}

  void stopDispatch() { isStopDispacth = true; }
  // A null value changes nothing; otherwise it is stored and, unless bDonotStop, stops the dispatch.
  void setReturnValue(platform::Json value, bool bDonotStop = false);
  const platform::Json& getReturnValue() const { return returnValue; }

  std::string eventName;
  bool isStopDispacth = false;
  platform::Json eventParam;   // never set
  platform::Json returnValue;  // null until a listener sets it
  platform::Json param;        // the payload
};

using QFEventCallBack = QFEvent::QFEventCallBack;
using QFEventCallBackPtr = std::shared_ptr<QFEventCallBack>;

inline QFEventCallBackPtr makeCallBack(QFEvent::CallBack cb) {
  return std::make_shared<QFEventCallBack>(std::move(cb));
}

struct QFEventListener {
  std::string eventName;
  int priority = 0;
  QFEventCallBackPtr callBack;
  bool isCall = false;  // a once-listener that has been called
  bool bOnce = false;
};

}  // namespace QFSDK::Event
