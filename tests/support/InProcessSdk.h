// Fixture of the game against the in-process SDK, as it runs on this machine: the test package
// configuration (no remote configuration) with its endpoints at a loopback server, or the shipped
// one, the bridge started, the save record read, the shipped configuration loaded; start() adds
// the managers to an entry object after the facade and waits for the channel result.
#pragma once

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "channel/bridge/SdkBridge.h"
#include "channel/facade/mgrSdk.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "platform/assets/Resources.h"
#include "platform/codec/Json.h"
#include "platform/scene/GameObject.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SdkTestConfig.h"

namespace testing_support {

class InProcessSdkTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server.start());
    packageConfig = sdkTestPackageConfig(server);
    packageConfig["s_common_close_vex"] = true;
  }
  void TearDown() override {
    server.stop();
    GameTest::TearDown();
  }

  // Starts the SDK on packageConfig and the game's side of it, with Managers on the entry object.
  template <class... Managers>
  void start() {
    if (shippedPackage)
      platform::Resources::setRoot((sourceDir() / "sdk" / "config").string());
    else
      installSdkResources(dataDir / "res", server, packageConfig);
    compose::installSdkBridge();
    compose::installLinks();
    ASSERT_TRUE(CfgLoader::loadText(shippedCfgText()));
    SdkBridge::init();
    ASSERT_TRUE(runFramesUntil([] { return SdkBridge::isAllowStartGame(); }));
    bool recordRead = false;
    FileRecord::init([&](bool) { recordRead = true; });
    ASSERT_TRUE(runFramesUntil([&] { return recordRead; }));
    main = platform::GameObject::create("Main");
    main->addComponent<mgrSdk>();
    (main->template addComponent<Managers>(), ...);
    mgrSdk::setVersion();
    ASSERT_TRUE(runFramesUntil([] { return mgrSdk::isChnResult; }));
  }

  LoopbackServer server;
  platform::Json packageConfig;
  // The package configuration the game ships (its demo channel, nothing on the network) instead.
  bool shippedPackage = false;
  platform::Ptr<platform::GameObject> main;
};

}  // namespace testing_support
