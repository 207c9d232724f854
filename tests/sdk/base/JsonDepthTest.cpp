// The SDK's command entry refuses texts nested deeper than the codec's limit with one error line
// and answers nothing; a deep but allowed payload reaches its listener.
#include <gtest/gtest.h>

#include "sdk/base/QFSdkManager.h"
#include "sdk/event/QFSDKEventDispatcher.h"
#include "tests/sdk/base/SdkManagerFixture.h"
#include "tests/support/NestedJson.h"

namespace {

using platform::LogLevel;
using QFSDK::Base::QFSdkManager;
using testing_support::nestedArrays;
using testing_support::nestedObjects;

class JsonDepth : public sdk_test::SdkManagerTest {};

TEST_F(JsonDepth, SdkCommandEntryRefusesAHundredThousandLevels) {
  ASSERT_TRUE(start());
  for (const std::string& data : {nestedArrays(100000), nestedObjects(100000)}) {
    logs.clear();
    QFSdkManager::JsonAPI("{\"cmd\":\"/c/openPay\",\"data\":" + data + "}");
    EXPECT_TRUE(logs.contains(LogLevel::Error, "command failed: JSON nested deeper than 512 levels"));
  }
  versionReport();
  EXPECT_EQ(paths(), std::vector<std::string>{"/c/channelInfoResult"});
}

TEST_F(JsonDepth, SdkCommandEntryDeliversFiveHundredLevels) {
  ASSERT_TRUE(start());
  int depth = -1;
  QFSDK::Event::QFSDKEventDispatcher::getInstance().addEventListener(
      "/c/deep", 5, QFSDK::Event::makeCallBack([&](QFSDK::Event::QFEvent& e) {
        depth = 0;
        for (const platform::Json* j = &e.param; j->is_array() && !j->empty(); j = &(*j)[0]) ++depth;
      }));
  QFSdkManager::JsonAPI("{\"cmd\":\"/c/deep\",\"data\":[" + nestedArrays(499) + "]}");
  EXPECT_EQ(depth, 499);
}

}  // namespace
