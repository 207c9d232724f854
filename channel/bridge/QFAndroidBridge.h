// The link to the channel SDK's Java side: registers the "QFAndroidBridge" object's
// "android2vessel" as the receiver of SDK messages and carries game commands to the Java class.
#pragma once

#include <memory>
#include <string>

#include "channel/bridge/QFSDKBridge.h"
#include "platform/android/JavaBridge.h"
#include "platform/scene/Component.h"

class QFAndroidBridge : public platform::Component {
 public:
  // The channel SDK's Java bridge class.
  static inline const std::string kJavaClassName = "com.qf.sdk.vessel.QFVesselBridge";

  static inline bool bInited = false;
  static inline platform::Ptr<QFAndroidBridge> Inst;
  // Where SDK messages go (the middleware's recieveFromSdk).
  static inline QFSDK::Reflecter::TextCallback responeCallback;
  // Null until the component is created.
  static inline std::shared_ptr<platform::android::JavaClass> qfVesselBridge;

  // Once per process: stores the callback and creates the persistent "QFAndroidBridge" object.
  static void Init(QFSDK::Reflecter::TextCallback resCallback);
  // Dropped without a log until the Java handle exists.
  static void sendToSdk(const std::string& jsonStr);
  // Called (on the main thread) for each message the Java side addresses to this object.
  void android2vessel(const std::string& jsonStr);

  // Obtains the Java handle and registers the receiver.
  void awake() override;

  static void resetForTests();
};
