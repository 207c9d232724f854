/*
 * Forwards each bridge call straight to the SDK's static managers and keeps no state of its own:
 * initSDK and request go to QFSdkManager, the file calls to QFStorageManager.
 */
#include "sdk/reflecter/NativeBridge.h"

#include "sdk/base/QFSdkManager.h"
#include "sdk/tools/QFStorage.h"

namespace QFSDK::Reflecter {

void NativeBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
  // Both callbacks are moved on, so the bridge holds neither after the call.
  Base::QFSdkManager::Init(std::move(callback), std::move(resCallback));
}

void NativeBridge::request(const std::string& cmd, TextCallback) { Base::QFSdkManager::JsonAPI(cmd); }

void NativeBridge::readFile(const std::string& file, FileCallback callback) {
  Tools::QFStorageManager::readFile(file, std::move(callback));
}

bool NativeBridge::writeFile(const std::string& file, const std::string& data) {
  return Tools::QFStorageManager::writeFile(file, data);
}

void NativeBridge::deleteFile(const std::string& file) { Tools::QFStorageManager::deleteFile(file); }

}  // namespace QFSDK::Reflecter
