// The bridge to the channel SDK's Java side: commands go out through QFAndroidBridge, and the
// save files live in the persistent data folder's ".rd/".
#pragma once

#include <string>

#include "channel/bridge/QFSDKBridge.h"

namespace QFSDK::Reflecter {

class AndroidBridge final : public QFSDKBridge {
 public:
  // The save folder: persistent data folder + "/.rd/".
  static std::string record_path();
  static std::string getCacheGameFile(const std::string& key);

  // Starts the Java link and allows the start at once.
  void initSDK(BoolCallback callback, TextCallback resCallback) override;
  // The callback is not used: answers arrive as separate messages.
  void request(const std::string& cmd, TextCallback callback) override;
  // Synchronous: the callback runs before this returns. A refused name reads as unreadable.
  void readFile(const std::string& file, FileCallback callback) override;
  // Creates missing folders; replaces the file atomically. A refused name writes nothing.
  bool writeFile(const std::string& file, const std::string& data) override;
  // A missing file is no error. A refused name deletes nothing.
  void deleteFile(const std::string& file) override;
};

}  // namespace QFSDK::Reflecter
