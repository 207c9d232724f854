// The SDK's key storage kept in memory for the SDK harnesses: an input costs its reading and its
// requests, not file writes.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "sdk/tools/QFStorage.h"

namespace fuzz {

class SdkMemoryStorage : public QFSDK::Tools::QFStorageInterface {
 public:
  std::optional<std::string> hook_getStorage(const std::string& key) override {
    auto it = keys_.find(key);
    return it == keys_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void hook_setStorage(const std::string& key, const std::string& value) override { keys_[key] = value; }
  void hook_readFile(const std::string&, ReadCallback callback) override {
    callback(platform::files::ReadResult::notFound());
  }
  bool hook_writeFile(const std::string&, const std::string&) override { return true; }
  void hook_deleteFile(const std::string&) override {}

 private:
  std::map<std::string, std::string> keys_;
};

}  // namespace fuzz
