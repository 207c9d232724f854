// A whole start with a hostile member in a shipped UI package: the package still loads, the
// member gives its line and its default, and the start reaches the main menu.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/compose/Compose.h"
#include "framework/app/GameEntry.h"
#include "framework/app/StartupSeams.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/ui/Director.h"
#include "lobby/main/Panel_zhuejiemian.h"
#include "platform/codec/Json.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/files/Files.h"
#include "tests/support/FakeSdkBridge.h"
#include "tests/support/GameTest.h"

namespace fs = std::filesystem;

namespace {

// Runs the game's full start, so the game has to be taken down as well.
class HostileContent : public testing_support::GameTest {
 protected:
  void TearDown() override {
    // The game is shut down before the base fixture cleans up, while what it uses is still there.
    GameEntry::shutdown();
    GameTest::TearDown();
  }
};

TEST_F(HostileContent, CoinBarWidthGivenAsTextStillReachesTheMainMenu) {
  // The shipped content, with the coin bar's width written as a text.
  const fs::path content = dataDir.parent_path() / (dataDir.filename().string() + "-content");
  // Works on a copy next to the data folder, so the shipped assets stay untouched.
  fs::copy(testing_support::sourceDir() / "assets", content, fs::copy_options::recursive);
  const fs::path mainPackage = content / "Game/fgui/main/main_fui.bytes";
  platform::Json description = platform::codec::parseJson(platform::files::readFile(mainPackage));
  bool changed = false;
  // Taken by reference; a copy of the item would leave the description, and so the written file,
  // unchanged.
  for (auto& item : description["items"])
    if (item["name"] == "CustomCoinBar" && item["width"] == 180) {
      item["width"] = "180";
      changed = true;
    }
  // If the shipped item no longer had a width of 180, nothing would be altered and the rest would
  // pass without testing anything, so the test stops here.
  ASSERT_TRUE(changed) << "the shipped coin bar changed";
  ASSERT_TRUE(platform::files::writeFileAtomic(mainPackage, platform::codec::dumpJson(description, 1)));

  auto sdk = testing_support::FakeSdkBridge::install();
  // Set before the game is installed and started, so the start reads the altered copy.
  AssetBundleManager::settings().looseAssetsRoot = content.string();
  platform::Screen::setOrientation(platform::ScreenOrientation::LandscapeLeft);
  compose::installGame();
  StartupSeams::isChnResult = [] { return true; };
  bool mainMenuBuilt = false;
  // The end of stage "102" is the signal the test waits for; it only sets a flag that the loop
  // below looks at.
  StartupSeams::stageEnd = [&](const std::string& stage, bool, const std::string&) {
    if (stage == "102") mainMenuBuilt = true;
  };
  GameEntry::createEntryObject();
  // A failed start also ends the wait, so the next line can report its reason instead of running
  // to the limit.
  ASSERT_TRUE(platform::Frame::runUntil([&] { return mainMenuBuilt || GameEntry::failure(); }, 3600));
  ASSERT_FALSE(GameEntry::failure()) << *GameEntry::failure();
  runFrames(30);
  EXPECT_NE(Director::findPanel<Panel_zhuejiemian>(), nullptr);
  // Exactly one line, naming package, item and member, with the 0 that takes the place of the text
  // "180".
  EXPECT_EQ(logs.count("UI package main, item CustomCoinBar: member \"width\": expected a number, found string; using 0"), 1);
  fs::remove_all(content);
}

}  // namespace
