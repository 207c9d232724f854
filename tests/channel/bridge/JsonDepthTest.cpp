// The bridge's incoming commands refuse texts nested deeper than the codec's limit; a deep but
// allowed payload still reaches its handler.
#include <gtest/gtest.h>

#include "channel/bridge/SdkBridge.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"
#include "tests/support/NestedJson.h"

namespace {

using platform::LogLevel;
using testing_support::nestedArrays;
using testing_support::nestedObjects;

class JsonDepth : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk = testing_support::FakeSdkBridge::install();
    SdkBridge::init();
    SdkBridge::registerCmd("/c/deep", [this](const SdkBridge::Json& data) {
      ++handled;
      depth = 0;
      for (const SdkBridge::Json* j = &data; j->is_array() && !j->empty(); j = &(*j)[0]) ++depth;
    });
  }
  std::shared_ptr<testing_support::FakeSdkBridge> sdk;
  int handled = 0;
  int depth = 0;
};

TEST_F(JsonDepth, BridgeRefusesAHundredThousandLevelsWithOneParseError) {
  for (const std::string& data : {nestedArrays(100000), nestedObjects(100000)}) {
    logs.clear();
    SdkBridge::recieveFromSdk("{\"cmd\":\"/c/deep\",\"data\":" + data + "}");
    EXPECT_TRUE(logs.contains(LogLevel::Error, "解析sdk消息失败:JSON nested deeper than 512 levels"));
  }
  EXPECT_EQ(handled, 0);
}

TEST_F(JsonDepth, BridgeDeliversFiveHundredLevels) {
  // The envelope is one level, so the payload may hold 511.
  std::string data = "[" + nestedArrays(499) + "]";
  SdkBridge::recieveFromSdk("{\"cmd\":\"/c/deep\",\"data\":" + data + "}");
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(depth, 499);
}

}  // namespace
