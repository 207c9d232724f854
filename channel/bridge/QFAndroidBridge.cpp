/*
 * Carries texts between the game and the Java class. Init stores the game's callback and creates a
 * persistent object, whose awake fetches the class handle and registers the receiver. After that
 * sendToSdk passes commands through the handle, and android2vessel gives incoming texts to the
 * callback.
 */
#include "channel/bridge/QFAndroidBridge.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MessageTargets.h"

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
  // Stored before the component exists, so a message arriving right after awake registers the
  // receiver already has somewhere to go.
  responeCallback = std::move(resCallback);
  auto go = platform::GameObject::create(kObjectName);
  platform::GameObject::dontDestroyOnLoad(go.get());
  Inst = go->addComponent<QFAndroidBridge>();
}

void QFAndroidBridge::awake() {
  // A second component is logged but takes over, with a fresh handle and registration.
  if (qfVesselBridge) {
    platform::log::error(kDuplicate);
    qfVesselBridge.reset();
  }
  qfVesselBridge = platform::android::findClass(kJavaClassName);
  qfVesselBridge->callStatic("setReceiver", {kObjectName, kReceiverMethod});
  // The engine side of the receiver: what the Java side addresses to this object lands here.
  platform::Ptr<QFAndroidBridge> self = platform::Ptr<QFAndroidBridge>::from(this);
  // Object name and method name form the address given to setReceiver above; both registrations
  // must use the same pair or messages find no target.
  platform::MessageTargets::add(
      gameObject()->name(), kReceiverMethod,
      [self](const std::string& text) {
        if (self) self->android2vessel(text);
      },
      platform::Ptr<platform::Object>::from(this));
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
