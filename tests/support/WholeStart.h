// Fixture of whole starts: the entry object started from the project's asset tree, a fake SDK
// bridge answering as the channel (its result at once), up to the built main menu.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/app/GameEntry.h"
#include "framework/app/StartupSeams.h"
#include "framework/res/AssetBundleManager.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace testing_support {

class WholeStartTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk = FakeSdkBridge::install();
    AssetBundleManager::settings().looseAssetsRoot = (sourceDir() / "assets").string();
    platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
    compose::installGame();
    StartupSeams::isChnResult = [] { return true; };
    StartupSeams::stageEnd = [this](const std::string& stage, bool, const std::string&) {
      if (stage == "102") mainMenuBuilt = true;
    };
  }
  void TearDown() override {
    GameEntry::shutdown();
    GameTest::TearDown();
  }

  void createEntry() {
    GameEntry::createEntryObject();
    entryCreated = true;
  }
  // Runs the start (creating the entry object unless createEntry did) until the main menu is
  // built, then a few frames more.
  void runToMainMenu() {
    if (!entryCreated) createEntry();
    ASSERT_TRUE(platform::Frame::runUntil([this] { return mainMenuBuilt || GameEntry::failure(); }, 3600));
    ASSERT_FALSE(GameEntry::failure()) << *GameEntry::failure();
    runFrames(30);
  }

  std::shared_ptr<FakeSdkBridge> sdk;
  bool mainMenuBuilt = false;
  bool entryCreated = false;
};

}  // namespace testing_support
