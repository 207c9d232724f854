// Shared fixture of the SDK manager and module tests: the test package configuration (remote
// configuration and statistics upload off unless a test turns them on), an SDK started through
// QFSdkManager::Init, and every text it delivers to the game, parsed.
#pragma once

#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "platform/core/Frame.h"
#include "sdk/base/QFSdkManager.h"
#include "tests/sdk/base/SdkConfigFixture.h"

namespace sdk_test {

class SdkManagerTest : public SdkConfigTest {
 protected:
  void SetUp() override {
    SdkConfigTest::SetUp();
    config["s_common_close_vex"] = true;
    config["i_sdk_bulkstat_mode"] = 0;
  }

  // Handlers of derived fixtures read their members: no request may run once they are gone.
  void TearDown() override {
    server.stop();
    SdkConfigTest::TearDown();
  }

  // Installs the configuration and starts the SDK; true once start-up has called back.
  bool start(double maxRealSeconds = 5) {
    install();
    QFSDK::Base::QFSdkManager::Init([this](bool ok) { initResults.push_back(ok); },
                                    [this](const std::string& text) { delivered.push_back(text); });
    return testing_support::runFramesUntil([this] { return !initResults.empty(); }, maxRealSeconds);
  }

  void send(const std::string& cmd, const platform::Json& data) {
    platform::Json env;
    env["cmd"] = cmd;
    env["data"] = data;
    QFSDK::Base::QFSdkManager::JsonAPI(platform::codec::dumpJson(env));
  }

  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (auto& t : delivered) out.push_back(platform::codec::parseJson(t)["cmd"].get<std::string>());
    return out;
  }
  // The data of the last delivered message with that path (null when none).
  platform::Json dataOf(const std::string& cmd) const {
    for (auto it = delivered.rbegin(); it != delivered.rend(); ++it) {
      auto j = platform::codec::parseJson(*it);
      if (j["cmd"] == cmd) return j["data"];
    }
    return nullptr;
  }
  // Delivers everything held back.
  void versionReport() {
    send("/c/setVersion", platform::Json::object());
    runSeconds(0.3f);
  }

  std::vector<bool> initResults;
  std::vector<std::string> delivered;
};

}  // namespace sdk_test
