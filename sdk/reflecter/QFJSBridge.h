// Lets a JavaScript host call back into the program: a handler is registered under a key that
// is handed to the host, which later answers {"key": key, "values": [...]}. The values must
// match the handler's parameters in count and kind, or the call is dropped with a warning.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/codec/Json.h"
#include "platform/scene/Component.h"

namespace QFSDK::Reflecter {

class QFJSBridge : public platform::Component {
 public:
  static constexpr const char* TAG = "QFJSBridge";
  static constexpr const char* kObjectName = "QFJSBridge";
  static constexpr const char* kKeyPrefix = "QFJSBridge_key:";

  struct JSBridgeItem {
    std::string key;
    bool allTime = false;
    // Checks the values and calls the handler; false (logged) when they do not fit.
    std::function<bool(const platform::Json& values, const std::string& key)> action;
  };

  // Makes the bridge object once (it survives scene loads).
  static void startWork();
  static QFJSBridge* Instance();

  // Returns the key to hand to the host. Parameters may be int, int64_t, double, bool or
  // std::string; a JSON null gives the parameter's empty value.
  template <class... A>
  static std::string registerCallback(std::function<void(A...)> action, bool allTime = false);
  static void removeCallback(const std::string& key);
  // The host's message.
  static void recieveFromJS(const std::string& jsonStr);

  bool hasCallback(const std::string& key) const { return callBackDic.count(key) > 0; }

  void awake() override;

 private:
  static std::string addItem(JSBridgeItem item);

  template <class T>
  static bool fits(const platform::Json& v);
  template <class T>
  static T convert(const platform::Json& v);

  int code = 0;
  std::map<std::string, JSBridgeItem> callBackDic;
};

template <class T>
bool QFJSBridge::fits(const platform::Json& v) {
  if (v.is_null()) return true;
  if constexpr (std::is_same_v<T, bool>) return v.is_boolean();
  else if constexpr (std::is_integral_v<T>) return v.is_number_integer();
  else if constexpr (std::is_floating_point_v<T>) return v.is_number_float();
  else if constexpr (std::is_same_v<T, std::string>) return v.is_string();
  else return false;
}

template <class T>
T QFJSBridge::convert(const platform::Json& v) {
  if (v.is_null()) return T{};
  return v.get<T>();
}

void logJsWarning(const std::string& msg);

template <class... A>
std::string QFJSBridge::registerCallback(std::function<void(A...)> action, bool allTime) {
  JSBridgeItem item;
  item.allTime = allTime;
  item.action = [action = std::move(action)](const platform::Json& values, const std::string& key) {
    if (values.size() != sizeof...(A)) {
      logJsWarning("args size not matching:" + key);
      return false;
    }
    return [&]<size_t... I>(std::index_sequence<I...>) {
      bool ok = true;
      std::string bad;
      auto check = [&](bool f, const platform::Json& v) {
        if (!f && ok) {
          ok = false;
          bad = platform::codec::dumpJson(v);
        }
      };
      (check(fits<std::decay_t<A>>(values[I]), values[I]), ...);
      (void)check;  // unused for a handler without parameters
      if (!ok) {
        logJsWarning("args type not matching:" + bad);
        return false;
      }
      if (action) action(convert<std::decay_t<A>>(values[I])...);
      return true;
    }(std::index_sequence_for<A...>{});
  };
  return addItem(std::move(item));
}

}  // namespace QFSDK::Reflecter
