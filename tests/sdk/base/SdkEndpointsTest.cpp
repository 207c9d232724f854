// Where the SDK's requests go when the package configuration names no address: the statistics
// and gift-code services at their fixed paths under the configurable hosts, and the host page's
// package configuration through the web bridge.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/base/QFConfig.h"
#include "sdk/statis/QFStatisManager.h"
#include "sdk/wasm/QFBridge.h"
#include "tests/sdk/base/SdkManagerFixture.h"

using platform::Json;
using testing_support::runFramesUntil;

namespace {

class SdkEndpoints : public sdk_test::SdkManagerTest {
 protected:
  void SetUp() override {
    SdkManagerTest::SetUp();
    // No package addresses: the defaults under the hosts the fixture points at the server.
    config.erase("s_sdk_bulkstat_url");
    config.erase("s_sdk_cdk_url");
    server.post("/batchdataupload", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server.get("/commoncdk/usecdk", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":"0","message":"[]"})", "application/json");
    });
  }
};

TEST_F(SdkEndpoints, TheStatisticsBatchReachesTheHostAtBatchdataupload) {
  config["i_sdk_bulkstat_mode"] = 1;
  install();
  // Created, it queues its start record and uploads it at once.
  QFSDK::Statis::QFStatisManager::Instance();
  EXPECT_TRUE(runFramesUntil([this] { return server.requestCount("/batchdataupload") == 1; }, 5));
  EXPECT_EQ(server.requestCount(), server.requestCount("/batchdataupload"));
}

TEST_F(SdkEndpoints, AGiftCodeReachesTheHostAtCommoncdkUsecdk) {
  config["s_sdk_module_list"] = "QFModuleCDK";
  ASSERT_TRUE(start());
  versionReport();
  delivered.clear();
  send("/c/useCdkey", Json{{"userId", "u1"}, {"cdkStr", "CODE"}});
  ASSERT_TRUE(runFramesUntil([this] { return !delivered.empty(); }, 5));
  EXPECT_EQ(server.requestCount("/commoncdk/usecdk"), 1);
  EXPECT_EQ(dataOf("/c/useCdkey")["code"], 1);
}

// A web host that hands over its package configuration.
struct HostPage final : QFSDK::Wasm::QFIBridge {
  explicit HostPage(std::string text) : text(std::move(text)) {}
  std::string GetOutConfig() override {
    ++asked;
    return text;
  }
  std::string text;
  int asked = 0;
};

TEST_F(SdkEndpoints, QFConfigReadsTheHostConfigurationFromQFBridge) {
  struct Case {
    const char* hostText;
    const char* marker;  // "s_marker" of the configuration in use afterwards
    int remoteRequests;
  } cases[] = {
      {R"({"s_marker":"host"})", "host", 0},
      {"{not json", "local", 0},  // a broken host text falls back to the local configuration
      {"", "local", 1},            // no host configuration: the remote request is sent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hostText);
    platform::resetAllForTests();
    QFSDK::Tools::QFLog::setDebug(true);
    config["s_marker"] = "local";
    install("build 1");
    auto page = std::make_shared<HostPage>(c.hostText);
    QFSDK::Wasm::QFBridge::install(page);
    int before = server.requestCount();
    int afters = 0;
    QFSDK::Base::QFConfig::RequestConfig([](Json v) { QFSDK::Base::QFConfig::SetLocalJsonData(std::move(v)); },
                                         [&] { ++afters; });
    ASSERT_TRUE(runFramesUntil([&] { return afters == 1; }, 5));
    EXPECT_EQ(page->asked, 1);
    EXPECT_EQ(QFSDK::Base::QFConfig::getStringValue("s_marker"), c.marker);
    EXPECT_EQ(server.requestCount() - before, c.remoteRequests);
  }
}

}  // namespace
