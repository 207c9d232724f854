#include "sdk/base/QFSdkModule.h"

#include "sdk/tools/QFStorage.h"

namespace QFSDK::Base {

void QFSdkModule::InitModule() {
  // A module that keeps files itself offers to be the SDK's storage; the first one keeps it.
  if (auto storage = std::dynamic_pointer_cast<Tools::QFStorageInterface>(shared_from_this()))
    Tools::QFStorageManager::Instance().setStorageDelegate(storage);
  InitSDKModule();
}

void QFSdkModule::InitSDKModule() { setConfigSuccess(true); }

}  // namespace QFSDK::Base
