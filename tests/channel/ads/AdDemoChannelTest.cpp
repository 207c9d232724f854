// The ad point manager against the in-process SDK, as the game runs on this machine: the bridge
// hands commands to the SDK, whose demo module answers every ad.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/mgrAdv.h"
#include "channel/facade/mgrSdk.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "tests/support/InProcessSdk.h"
#include "tests/support/LoopbackServer.h"

using testing_support::runFramesUntil;

namespace {

class AdDemoChannel : public testing_support::InProcessSdkTest {
 protected:
  void SetUp() override {
    InProcessSdkTest::SetUp();
    packageConfig["i_sdk_bulkstat_mode"] = 0;
    // The channel result rebuilds the ad tables.
    start<mgrAdv>();
  }

  CommonLisener listener;
};

TEST_F(AdDemoChannel, ARewardedRequestIsAnsweredWithItsPointAndParameter) {
  std::vector<AdvUserData> shown;
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, &listener, [&](const std::any& p) {
    if (const auto* u = std::any_cast<AdvUserData>(&p)) shown.push_back(*u);
  });
  ASSERT_FALSE(mgrAdv::advPointCnf.empty());
  ASSERT_TRUE(mgrAdv::checkActive("try_role", false));
  ASSERT_TRUE(mgrAdv::dispatchAdv("try_role", "120", true, false));
  ASSERT_TRUE(runFramesUntil([&] { return !shown.empty(); }));
  runFrames(10);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].advName, "try_role");
  EXPECT_EQ(shown[0].param, "120");
  EXPECT_FALSE(shown[0].bClick);
}

}  // namespace
