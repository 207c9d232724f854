#include "sdk/base/QFSdkModule.h"

namespace QFSDK::Base {

void QFSdkModule::InitModule() { InitSDKModule(); }

void QFSdkModule::InitSDKModule() { setConfigSuccess(true); }

}  // namespace QFSDK::Base
