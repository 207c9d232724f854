/*
 * Routes calls to Java through one process-wide JavaSide and passes messages from Java on to
 * MessageTargets. findClass asks the installed side for a handle; with no side installed, or no
 * handle from it, calls end in a DroppingClass that only logs.
 */
#include "platform/android/JavaBridge.h"

#include "platform/core/Log.h"
#include "platform/scene/MessageTargets.h"

namespace platform::android {

namespace {

// No Java on this platform: a call is logged (without its arguments, which can be large or
// private) and dropped.
class DroppingClass final : public JavaClass {
 public:
  explicit DroppingClass(std::string name) : name_(std::move(name)) {}
  const std::string& className() const override { return name_; }
  void callStatic(const std::string& method, const std::vector<std::string>& args) override {
    log::infof("no Java side: {}.{} ({} arguments) dropped", name_, method, args.size());
  }

 private:
  std::string name_;
};

class DroppingSide final : public JavaSide {
 public:
  std::shared_ptr<JavaClass> findClass(const std::string& className) override {
    return std::make_shared<DroppingClass>(className);
  }
};

std::shared_ptr<JavaSide>& installedSide() {
  static std::shared_ptr<JavaSide> side;
  return side;
}

}  // namespace

std::shared_ptr<JavaClass> findClass(const std::string& className) {
  auto& side = installedSide();
  // The default side is created on first use and stored through the reference, so later calls
  // reuse it.
  if (!side) side = std::make_shared<DroppingSide>();
  auto cls = side->findClass(className);
  return cls ? cls : std::make_shared<DroppingClass>(className);
}

// Handles already given out are not touched; only later findClass calls see the new side.
void installJavaSide(std::shared_ptr<JavaSide> side) { installedSide() = std::move(side); }

void sendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
  MessageTargets::send(objectName, methodName, text);
}

}  // namespace platform::android
