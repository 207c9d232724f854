// Shared fixture of the SDK configuration tests: the test package configuration installed as the
// built-in "cConfig", every endpoint at a loopback server whose remote-configuration reply the
// test sets, and SDK logging on.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/codec/Json.h"
#include "sdk/tools/QFLog.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SdkTestConfig.h"

namespace sdk_test {

class SdkConfigTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    QFSDK::Tools::QFLog::setDebug(true);
    server.get("/h5/getdata/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      lastQuery = req.target;
      res.status = vexStatus;
      res.set_content(vexBody, "application/json");
    });
    server.get(R"(/h5_games_res/sdkres/([0-9a-f]+)/cConfig\.json)",
               [this](const httplib::Request& req, httplib::Response& res) {
                 std::lock_guard lock(m);
                 if (req.matches[1] != remoteDigest) {
                   res.status = 404;
                   return;
                 }
                 res.set_content(remoteBody, "text/plain");
               });
    ASSERT_TRUE(server.start());
    config = testing_support::sdkTestPackageConfig(server);
  }

  // Installs the (possibly edited) package configuration; call before the first SDK use.
  void install(const std::optional<std::string>& buildInfo = std::nullopt) {
    testing_support::installSdkResources(dataDir / "res", server, config, buildInfo);
  }

  void setVexReply(int status, std::string body) {
    std::lock_guard lock(m);
    vexStatus = status;
    vexBody = std::move(body);
  }
  int vexRequests() const { return server.requestCount("/h5/getdata/"); }

  testing_support::LoopbackServer server;
  platform::Json config;
  std::mutex m;
  int vexStatus = 200;
  std::string vexBody = R"({"code":1})";
  std::string lastQuery;
  std::string remoteDigest, remoteBody;
};

}  // namespace sdk_test
