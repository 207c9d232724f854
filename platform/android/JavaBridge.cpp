#include "platform/android/JavaBridge.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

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

struct State {
  std::shared_ptr<JavaSide> side;
  MessageSink sink;
};
State& state() {
  static State s;
  return s;
}

const int kResetHook = registerResetHook("android", [] { state().side.reset(); });

}  // namespace

std::shared_ptr<JavaClass> findClass(const std::string& className) {
  (void)kResetHook;
  auto& s = state();
  if (!s.side) s.side = std::make_shared<DroppingSide>();
  auto cls = s.side->findClass(className);
  return cls ? cls : std::make_shared<DroppingClass>(className);
}

void installJavaSide(std::shared_ptr<JavaSide> side) { state().side = std::move(side); }

void setMessageSink(MessageSink sink) { state().sink = std::move(sink); }

void sendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
  Frame::postToMainThread([objectName, methodName, text] {
    auto& sink = state().sink;
    if (!sink) {
      log::warningf("message for {}.{} dropped: no message targets", objectName, methodName);
      return;
    }
    sink(objectName, methodName, text);
  });
}

}  // namespace platform::android
