// Messages from outside the game (the Android bridge) addressed to a scene object by name and a
// method name, as the Java side knows them. A handler is registered for (object name, method);
// send() may be called from any thread and the handler runs on the main thread at the start of
// the next frame.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class MessageTargets {
 public:
  using Handler = std::function<void(const std::string& text)>;

  // Replaces an earlier handler of the same pair. With an owner, the handler goes when the owner
  // is destroyed. Returns an id for remove().
  static int add(const std::string& objectName, const std::string& method, Handler handler,
                 Ptr<Object> owner = {});
  static void remove(int id);
  static void remove(const std::string& objectName, const std::string& method);
  static bool has(const std::string& objectName, const std::string& method);

  // Thread-safe; delivered on the main thread in the next frame. An unknown target is logged.
  static void send(const std::string& objectName, const std::string& method, const std::string& text);
  // Main thread: calls the handler now. False (logged) when there is none; a throwing handler is
  // logged and counts as delivered.
  static bool deliver(const std::string& objectName, const std::string& method, const std::string& text);
};

}  // namespace platform
