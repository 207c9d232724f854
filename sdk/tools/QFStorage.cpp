/*
 * Routes the SDK's stored values and game files through one delegate held by the manager
 * singleton. The manager's static calls fetch that singleton and forward to the delegate, which is
 * file-backed until another kind takes its place. The file-backed delegate checks a name before
 * building a path from it and logs a refusal. The device id is loaded through the manager on first
 * use and then kept in memory, so a replacement delegate has to be set before that to supply the
 * id.
 */
#include "sdk/tools/QFStorage.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/files/Files.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFVex.h"
#include "sdk/tools/QFLog.h"
#include "sdk/tools/QFTools.h"

namespace QFSDK::Tools {

namespace {
// Demangles the runtime type name and keeps what follows the last "::", so
// "QFSDK::Tools::QFCacheStorage" becomes "QFCacheStorage". The raw name serves when demangling
// fails.
std::string className(const QFStorageInterface& o) {
  const char* raw = typeid(o).name();
  int status = 0;
  char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : raw;
  // __cxa_demangle returns malloc memory, so it is released with free, which also accepts the null
  // of a failed call.
  std::free(d);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

bool QFCacheStorage::isSafeKey(const std::string& key) {
  // The ".." test covers the whole key, so "a..b" is refused as well.
  return platform::files::isSafeName(key) && key.find('/') == std::string::npos &&
         key.find("..") == std::string::npos;
}

bool QFCacheStorage::isSafeGameFile(const std::string& file) { return platform::files::isSafeName(file); }

std::optional<std::string> QFCacheStorage::hook_getStorage(const std::string& key) {
  if (!isSafeKey(key)) {
    QFLog::logError(TAG, "refused storage key: " + key);
    return std::nullopt;
  }
  return QFTools::ReadAllText(QFTools::getCacheQFSDKPath(key));
}

void QFCacheStorage::hook_setStorage(const std::string& key, const std::string& value) {
  if (!isSafeKey(key)) {
    QFLog::logError(TAG, "refused storage key: " + key);
    return;
  }
  QFTools::WriteAllText(QFTools::getCacheQFSDKPath(key), value);
}

void QFCacheStorage::hook_readFile(const std::string& file, ReadCallback callback) {
  platform::files::ReadResult result;
  if (isSafeGameFile(file)) {
    result = platform::files::readAtomicFile(QFTools::getCacheGamePath(file));
  } else {
    QFLog::logError(TAG, "refused game file: " + file);
    // A refused name still gets its callback, with a failed result, so a caller waiting for an
    // answer is not left hanging.
    result = platform::files::ReadResult::failed("refused game file \"" + file + "\"");
  }
  if (callback) callback(result);
}

bool QFCacheStorage::hook_writeFile(const std::string& file, const std::string& data) {
  if (!isSafeGameFile(file)) {
    QFLog::logError(TAG, "refused game file: " + file);
    return false;
  }
  return QFTools::WriteAllText(QFTools::getCacheGamePath(file), data);
}

void QFCacheStorage::hook_deleteFile(const std::string& file) {
  if (!isSafeGameFile(file)) {
    QFLog::logError(TAG, "refused game file: " + file);
    return;
  }
  QFTools::DeleteFile(QFTools::getCacheGamePath(file));
}

QFStorageManager::QFStorageManager() : storageDelegate_(std::make_shared<QFCacheStorage>()) {}

std::string QFStorageManager::getStorage(const std::string& key, const std::string& def) {
  auto v = Instance().storageDelegate_->hook_getStorage(key);
  // A stored empty text cannot be told from a missing key: both give the default.
  return v && !v->empty() ? *v : def;
}

void QFStorageManager::setStorage(const std::string& key, const std::string& value) {
  Instance().storageDelegate_->hook_setStorage(key, value);
}

void QFStorageManager::readFile(const std::string& file, QFStorageInterface::ReadCallback action) {
  Instance().storageDelegate_->hook_readFile(file, std::move(action));
}

bool QFStorageManager::writeFile(const std::string& file, const std::string& data) {
  return Instance().storageDelegate_->hook_writeFile(file, data);
}

void QFStorageManager::deleteFile(const std::string& file) { Instance().storageDelegate_->hook_deleteFile(file); }

void QFStorageManager::setStorageDelegate(std::shared_ptr<QFStorageInterface> delegate) {
  // The cast tells whether the default is still in place. A delegate derived from QFCacheStorage
  // passes it too and so leaves the slot open for a later one.
  if (!delegate || !dynamic_cast<QFCacheStorage*>(storageDelegate_.get())) return;
  QFLog::logInfo(TAG, "设置存档module:" + className(*delegate));
  storageDelegate_ = std::move(delegate);
}

std::string QFUserDevice::uuid() { return Instance().uuid_; }

std::string QFUserDevice::gameName() { return Base::QFConfig::getStringValue("s_game_name").value_or(""); }

// Runs inside the first Instance() call. A missing record, broken JSON or a "uuid" that is blank
// or not a string all lead to a new id.
void QFUserDevice::Init() {
  std::string stored = QFStorageManager::getStorage(kStorageKey, "");
  if (auto record = platform::codec::tryParseJson(stored)) {
    if (auto id = QFTools::getStringValue(*record, "uuid"); id && !id->empty()) {
      uuid_ = *id;
      return;
    }
  }
  uuid_ = QFTools::generateUUID() + "_" + Base::QFVex::vexChannelId();
  platform::Json record = platform::Json::object();
  record["uuid"] = uuid_;
  // Stored at once so that the next start can read this id instead of making another.
  QFStorageManager::setStorage(kStorageKey, platform::codec::dumpJson(record));
}

}  // namespace QFSDK::Tools
