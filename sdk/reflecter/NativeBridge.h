// The bridge that hands everything to the in-process SDK: start and commands go to the SDK
// manager, save files to the SDK's storage (persistent data folder + "/game/").
#pragma once

#include "channel/bridge/QFSDKBridge.h"

namespace QFSDK::Reflecter {

class NativeBridge final : public QFSDKBridge {
 public:
  void initSDK(BoolCallback callback, TextCallback resCallback) override;
  // Answers arrive through initSDK's resCallback; `callback` is not used.
  void request(const std::string& cmd, TextCallback callback) override;
  // Calls back before returning.
  void readFile(const std::string& file, FileCallback callback) override;
  bool writeFile(const std::string& file, const std::string& data) override;
  void deleteFile(const std::string& file) override;
};

}  // namespace QFSDK::Reflecter
