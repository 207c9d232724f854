// The Java side of an Android build, as the game sees it: handles on Java classes that take
// static calls by method name with text arguments, and messages that the Java side sends to a
// named scene object and method. This platform has no Java; the default side logs and drops.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::android {

// A handle on one Java class. Calls return nothing and wait for nothing.
class JavaClass {
 public:
  virtual ~JavaClass() = default;
  virtual const std::string& className() const = 0;
  virtual void callStatic(const std::string& method, const std::vector<std::string>& args) = 0;
};

// The process's Java side: hands out class handles.
class JavaSide {
 public:
  virtual ~JavaSide() = default;
  // Never null: a side without the class answers a handle that drops calls.
  virtual std::shared_ptr<JavaClass> findClass(const std::string& className) = 0;
};

// A new handle on the named class from the installed side.
std::shared_ptr<JavaClass> findClass(const std::string& className);

// Installs a Java side (a test fake installs itself for its lifetime); null restores the default
// that logs and drops. Engine resets leave it alone: its owner uninstalls it.
void installJavaSide(std::shared_ptr<JavaSide> side);

// Called by the Java side, from any thread: the message goes to the handler that the scene's
// message targets hold for (object, method), on the main thread at the start of the next frame,
// never inside this call.
void sendMessage(const std::string& objectName, const std::string& methodName, const std::string& text);

}  // namespace platform::android
