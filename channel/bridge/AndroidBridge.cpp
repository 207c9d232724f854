#include "channel/bridge/AndroidBridge.h"

#include <system_error>

#include "channel/bridge/QFAndroidBridge.h"
#include "platform/core/Application.h"
#include "platform/files/Files.h"

namespace QFSDK::Reflecter {

namespace {
// Names resolve inside the save folder only (they can come from a received cloud copy); writes
// are atomic, so a crash mid-save leaves the previous record readable.
platform::files::Folder saveFolder() { return platform::files::Folder(AndroidBridge::record_path()); }
}  // namespace

std::string AndroidBridge::record_path() { return platform::Application::persistentDataPath() + "/.rd/"; }

std::string AndroidBridge::getCacheGameFile(const std::string& key) { return record_path() + key; }

void AndroidBridge::initSDK(BoolCallback callback, TextCallback resCallback) {
  QFAndroidBridge::Init(std::move(resCallback));
  if (callback) callback(true);
}

void AndroidBridge::request(const std::string& cmd, TextCallback) { QFAndroidBridge::sendToSdk(cmd); }

void AndroidBridge::readFile(const std::string& file, FileCallback callback) {
  auto result = saveFolder().tryRead(file);
  if (callback) callback(result);
}

bool AndroidBridge::writeFile(const std::string& file, const std::string& data) {
  return saveFolder().write(file, data);
}

void AndroidBridge::deleteFile(const std::string& file) {
  auto path = saveFolder().resolve(file);
  std::error_code ec;
  if (path && std::filesystem::is_regular_file(*path, ec)) platform::files::deleteFile(*path);
}

}  // namespace QFSDK::Reflecter
