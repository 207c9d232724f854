/*
 * Points the resource root at the configuration in the source tree and checks that both
 * configuration steps finish without starting a network request.
 */
#include <gtest/gtest.h>

#include "platform/assets/Resources.h"
#include "platform/net/CurlWorker.h"
#include "sdk/base/QFConfig.h"
#include "sdk/base/QFVex.h"
#include "sdk/tools/QFLog.h"
#include "tests/support/GameTest.h"

using namespace QFSDK::Base;

namespace {

using ShippedPackageConfig = testing_support::GameTest;

TEST_F(ShippedPackageConfig, DesktopBuildStartsWithoutAnyNetworkRequest) {
  QFSDK::Tools::QFLog::setDebug(true);
  // Set before the first QFConfig read, so that the values below come from this folder.
  platform::Resources::setRoot((testing_support::sourceDir() / "sdk/config").string());
  EXPECT_EQ(QFConfig::getStringValue("s_sdk_module_list"), "QFModuleCDK,QFModuleDemo");
  EXPECT_EQ(QFConfig::getStringValue("s_game_name"), "Cavern Reborn");
  EXPECT_EQ(QFConfig::getStringValue("s_sdk_licence_info"), "");
  // The fallbacks passed here and on the next check differ from the expected values, so a missing
  // key fails the test.
  EXPECT_EQ(QFConfig::getIntValue("i_sdk_bulkstat_mode", 1), 0);
  EXPECT_TRUE(QFConfig::getBoolValue("s_common_close_vex", false));
  // Shipped, and empty: there is no remote package configuration to fetch.
  EXPECT_EQ(QFConfig::ReadBuildInfo(), "");

  int afters = 0;
  QFConfig::RequestConfig([](platform::Json v) { QFConfig::SetLocalJsonData(std::move(v)); }, [&] { ++afters; });
  bool settled = false;
  QFVex::startWork();
  QFVex::getTrimVexString([&](const std::string&) { settled = true; });
  // No frame has run yet, so both callbacks must have come inside the calls above.
  EXPECT_EQ(afters, 1);
  EXPECT_TRUE(settled);
  EXPECT_EQ(platform::net::CurlWorker::shared().activeCount(), 0);
  // A few frames give delayed work a chance to run; the configuration must still hold the shipped
  // name afterwards.
  runFrames(5);
  EXPECT_EQ(QFConfig::getStringValue("s_game_name"), "Cavern Reborn");
  EXPECT_FALSE(logs.contains("qf_build_info"));
}

}  // namespace
