// A fake SDK bridge for tests: installed into the middleware for its lifetime, it records the
// command texts the game sends, answers the start, keeps save files in memory and sends texts
// back to the game as the SDK would.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channel/bridge/QFSDKBridge.h"

namespace testing_support {

class FakeSdkBridge final : public QFSDK::Reflecter::QFSDKBridge {
 public:
  // Makes one and installs it as the middleware's bridge, with the game's wiring around it (the
  // save record kept through the middleware, the managers' calls into each other); it is
  // uninstalled by the next reset.
  static std::shared_ptr<FakeSdkBridge> install();

  // The answer to initSDK; with answerInit false the start never calls back.
  bool allowStart = true;
  bool answerInit = true;
  int initCalls = 0;
  std::vector<std::string> requests;
  std::map<std::string, std::string> files;

  // Sends a text to the game, as the SDK does with its answers.
  void sendToGame(const std::string& text);
  // The request envelopes sent with this path, parsed.
  std::vector<nlohmann::ordered_json> requestsOf(const std::string& cmd) const;

  void initSDK(QFSDK::Reflecter::BoolCallback callback, QFSDK::Reflecter::TextCallback resCallback) override;
  void request(const std::string& cmd, QFSDK::Reflecter::TextCallback callback) override;
  void readFile(const std::string& file, QFSDK::Reflecter::FileCallback callback) override;
  bool writeFile(const std::string& file, const std::string& data) override;
  void deleteFile(const std::string& file) override;

 private:
  QFSDK::Reflecter::TextCallback resCallback_;
};

}  // namespace testing_support
