// The ad point manager against the in-process SDK, as the game runs on this machine: the bridge
// hands commands to the SDK, whose demo module answers every ad.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/ads/mgrAdv.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "framework/core/IEventListener.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "platform/scene/GameObject.h"
#include "tests/channel/ads/AdFixture.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SdkTestConfig.h"

using testing_support::runFramesUntil;

namespace {

class AdDemoChannel : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server.start());
    auto config = testing_support::sdkTestPackageConfig(server);
    config["s_common_close_vex"] = true;  // no remote configuration: the built-in values
    config["i_sdk_bulkstat_mode"] = 0;
    testing_support::installSdkResources(dataDir / "res", server, config);
    compose::installSdkBridge();

    ASSERT_TRUE(CfgLoader::loadText(ad_test::shippedCfgText()));

    SdkBridge::init();
    ASSERT_TRUE(runFramesUntil([] { return SdkBridge::isAllowStartGame(); }));
    bool recordRead = false;
    FileRecord::init([&](bool) { recordRead = true; });
    ASSERT_TRUE(runFramesUntil([&] { return recordRead; }));
    main = platform::GameObject::create("Main");
    main->addComponent<mgrSdk>();
    main->addComponent<mgrAdv>();
    mgrSdk::setVersion();  // the channel result rebuilds the ad tables
    ASSERT_TRUE(runFramesUntil([] { return mgrSdk::isChnResult; }));
  }
  void TearDown() override {
    server.stop();
    GameTest::TearDown();
  }

  testing_support::LoopbackServer server;
  platform::Ptr<platform::GameObject> main;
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
