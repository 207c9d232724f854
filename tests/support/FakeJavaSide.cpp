/*
 * Keeps a list of static calls in one shared Impl, which the constructor registers with the
 * platform and the destructor replaces with null. Class handles from findClass point back to that
 * Impl and append to its list, then run the test's hook. Messages to the game bypass the list and
 * go through the platform's own sendMessage.
 */
#include "tests/support/FakeJavaSide.h"

namespace testing_support {

struct FakeJavaSide::Impl : platform::android::JavaSide, std::enable_shared_from_this<FakeJavaSide::Impl> {
  std::vector<JavaCall> calls;
  int handles = 0;
  std::function<void(const JavaCall&)> onCall;

  class Class final : public platform::android::JavaClass {
   public:
    // Held weakly, so a handle the game keeps past the fake's lifetime does not keep the recording
    // alive; its calls are then dropped.
    Class(std::weak_ptr<Impl> owner, std::string name) : owner_(std::move(owner)), name_(std::move(name)) {}
    const std::string& className() const override { return name_; }
    void callStatic(const std::string& method, const std::vector<std::string>& args) override {
      auto owner = owner_.lock();
      if (!owner) return;
      owner->calls.push_back({name_, method, args});
      if (owner->onCall) owner->onCall(owner->calls.back());
    }

   private:
    std::weak_ptr<Impl> owner_;
    std::string name_;
  };

  std::shared_ptr<platform::android::JavaClass> findClass(const std::string& className) override {
    // Counts lookups, not distinct classes: asking twice for one name gives two handles and adds
    // 2.
    ++handles;
    return std::make_shared<Class>(weak_from_this(), className);
  }
};

FakeJavaSide::FakeJavaSide() : impl_(std::make_shared<Impl>()) { platform::android::installJavaSide(impl_); }

FakeJavaSide::~FakeJavaSide() { platform::android::installJavaSide(nullptr); }

const std::vector<JavaCall>& FakeJavaSide::calls() const { return impl_->calls; }

// Returns copies, so the result stays unchanged while further calls are recorded.
std::vector<JavaCall> FakeJavaSide::callsOf(const std::string& method) const {
  std::vector<JavaCall> out;
  for (const auto& c : impl_->calls)
    if (c.method == method) out.push_back(c);
  return out;
}

int FakeJavaSide::handlesObtained() const { return impl_->handles; }

void FakeJavaSide::onCall(std::function<void(const JavaCall&)> fn) { impl_->onCall = std::move(fn); }

void FakeJavaSide::sendToGame(const std::string& objectName, const std::string& methodName, const std::string& text) {
  platform::android::sendMessage(objectName, methodName, text);
}

}  // namespace testing_support
