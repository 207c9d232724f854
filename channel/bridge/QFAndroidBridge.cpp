#include "channel/bridge/QFAndroidBridge.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr const char* kObjectName = "QFAndroidBridge";
constexpr const char* kReceiverMethod = "android2vessel";
constexpr const char* kDuplicate = "QFAndroidBridge duplicate create qfVesselBridge.";
constexpr const char* kInited = "QFAndroidBridge android inited.";

const int kResetHook = platform::registerResetHook("QFAndroidBridge", [] { QFAndroidBridge::resetForTests(); });
}  // namespace

void QFAndroidBridge::Init(QFSDK::Reflecter::TextCallback resCallback) {
  (void)kResetHook;
  if (bInited) return;
  bInited = true;
  responeCallback = std::move(resCallback);
  auto go = platform::GameObject::create(kObjectName);
  platform::GameObject::dontDestroyOnLoad(go.get());
  Inst = go->addComponent<QFAndroidBridge>();
}

void QFAndroidBridge::awake() {
  if (qfVesselBridge) {
    platform::log::error(kDuplicate);
    qfVesselBridge.reset();
  }
  qfVesselBridge = platform::android::findClass(kJavaClassName);
  qfVesselBridge->callStatic("setReceiver", {kObjectName, kReceiverMethod});
  platform::log::info(kInited);
}

void QFAndroidBridge::sendToSdk(const std::string& jsonStr) {
  if (qfVesselBridge) qfVesselBridge->callStatic("receiveFromVessel", {jsonStr});
}

void QFAndroidBridge::android2vessel(const std::string& jsonStr) {
  if (responeCallback) responeCallback(jsonStr);
}

void QFAndroidBridge::resetForTests() {
  bInited = false;
  Inst = nullptr;
  responeCallback = nullptr;
  qfVesselBridge.reset();
}
