// The two homes of the save record: the SDK middleware (the game) and a plain folder (a run
// without the SDK: the battle runner, the benchmarks, the test fixtures).
#pragma once

#include <filesystem>
#include <string>

#include "framework/data/RecordStorage.h"
#include "platform/files/Files.h"

namespace compose {

// Files through the middleware's save-file functions (which refuse names that leave the save
// folder); the cloud copy as "/c/setUserCloudStorage".
class SdkRecordStorage final : public RecordStorage {
 public:
  void readFile(const std::string& file, FileCallback callback) override;
  bool writeFile(const std::string& file, const std::string& data) override;
  void deleteFile(const std::string& file) override;
  void sendCloudCopy(const std::string& text) override;
};

// Files in one folder, read before returning; unsafe names are refused. There is no cloud: the
// copy is dropped.
class FolderRecordStorage final : public RecordStorage {
 public:
  explicit FolderRecordStorage(std::filesystem::path root) : folder_(std::move(root)) {}
  void readFile(const std::string& file, FileCallback callback) override;
  bool writeFile(const std::string& file, const std::string& data) override;
  void deleteFile(const std::string& file) override;
  void sendCloudCopy(const std::string&) override {}

 private:
  platform::files::Folder folder_;
};

}  // namespace compose
