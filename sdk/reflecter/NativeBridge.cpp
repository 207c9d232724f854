#include "sdk/reflecter/NativeBridge.h"

#include <optional>

#include "sdk/base/QFSdkManager.h"
#include "sdk/tools/QFStorage.h"

namespace QFSDK::Reflecter {

void NativeBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
  Base::QFSdkManager::Init(std::move(callback), std::move(resCallback));
}

void NativeBridge::request(const std::string& cmd, TextCallback) { Base::QFSdkManager::JsonAPI(cmd); }

void NativeBridge::readFile(const std::string& file, TextCallback callback) {
  // The save record reads a missing file as empty text, as from the Android bridge.
  Tools::QFStorageManager::readFile(file, [callback](const std::optional<std::string>& text) {
    if (callback) callback(text.value_or(""));
  });
}

void NativeBridge::writeFile(const std::string& file, const std::string& data) {
  Tools::QFStorageManager::writeFile(file, data);
}

void NativeBridge::deleteFile(const std::string& file) { Tools::QFStorageManager::deleteFile(file); }

}  // namespace QFSDK::Reflecter
