/*
 * Keeps the save record either through the SDK middleware or in one plain folder, behind the same
 * RecordStorage calls. A read answers through its callback and a write through its bool. The cloud
 * copy is where the two differ: the middleware version sends the text as an SDK command, the
 * folder version has nowhere to send it.
 */
#include "app/compose/RecordStorages.h"

#include "channel/bridge/QFSdkMiddleware.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/records/SdkCommands.h"
#include "channel/records/SdkStruct.h"

using QFSDK::Reflecter::QFSdkMiddleware;

namespace compose {

void SdkRecordStorage::readFile(const std::string& file, FileCallback callback) {
  QFSdkMiddleware::readFile(file, std::move(callback));
}

bool SdkRecordStorage::writeFile(const std::string& file, const std::string& data) {
  return QFSdkMiddleware::writeFile(file, data);
}

void SdkRecordStorage::deleteFile(const std::string& file) { QFSdkMiddleware::deleteFile(file); }

void SdkRecordStorage::sendCloudCopy(const std::string& text) {
  SdkStruct::C_setUserCloudStorage data;
  data.data = text;
  SdkBridge::sendToSdk(SdkCmd::kSetUserCloudStorage, data);
}

void FolderRecordStorage::readFile(const std::string& file, FileCallback callback) {
  auto result = folder_.tryRead(file);
  // An empty callback is allowed: the file is still read and the result dropped.
  if (callback) callback(result);
}

bool FolderRecordStorage::writeFile(const std::string& file, const std::string& data) {
  return folder_.write(file, data);
}

void FolderRecordStorage::deleteFile(const std::string& file) { folder_.remove(file); }

}  // namespace compose
