// Keys held by frame, shared by the game's and the battle runner's --keys: key names, the game's
// option, and when presses and releases land.
#include "app/HeldKeys.h"

#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/core/Frame.h"
#include "tests/support/GameTest.h"

namespace {

using platform::input::Key;
using platform::input::Keyboard;

// Follows a held-key specification from text to keyboard state. A name lookup turns text into a
// key, the option parser gathers entries from repeated and comma-joined --keys arguments into one
// list in their order, and applying that list before a frame sets what the keyboard reports in it.
// Frame ranges count from 1 and include both ends, so a range such as 1-1 is a press of one frame.
TEST(DevKeysOption, KeyNamesInAnyCaseAndTheGamesRepeatableOption) {
  for (Key k : {Key::A, Key::Alpha1, Key::F9, Key::LeftControl, Key::Escape, Key::RightArrow}) {
    EXPECT_EQ(platform::input::keyByName(platform::input::keyName(k)), k) << platform::input::keyName(k);
  }
  EXPECT_EQ(platform::input::keyByName("leftcontrol"), Key::LeftControl);
  for (const char* bad : {"", "None", "Ctrl", "1", "F13"}) EXPECT_FALSE(platform::input::keyByName(bad)) << bad;

  std::string error;
  auto o = app::parseOptions({"--headless", "--keys", "LeftControl:690-695", "--keys", "F1:692-692,f9:1-1"}, error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->keys.size(), 3u);
  EXPECT_EQ(o->keys[0].key, Key::LeftControl);
  EXPECT_EQ(o->keys[0].first, 690);
  EXPECT_EQ(o->keys[0].last, 695);
  EXPECT_EQ(o->keys[1].key, Key::F1);
  EXPECT_EQ(o->keys[2].key, Key::F9);
  // Each entry breaks one rule: an unknown key name, a first frame below 1, a last frame before
  // the first, no range, and a range without its end.
  for (const char* bad : {"Ctrl:1-2", "F1:0-1", "F1:3-2", "F1", "F1:1-"}) {
    EXPECT_FALSE(app::parseOptions({"--keys", bad}, error)) << bad;
    EXPECT_NE(error.find("--keys needs KEY:FIRST-LAST"), std::string::npos) << error;
  }
  EXPECT_NE(app::usageText().find("--keys KEY:A-B"), std::string::npos);
}

class DevKeysHeld : public testing_support::GameTest {};

TEST_F(DevKeysHeld, AKeyIsDownFromItsFirstFrameToItsLast) {
  std::vector<app::HeldKey> keys;
  std::string error;
  ASSERT_TRUE(app::parseHeldKeys("F1:2-3", keys, error));
  std::vector<int> held, down;
  for (int frame = 1; frame <= 5; ++frame) {
    // Applied before the frame runs, so that this same frame sees the key: F1:2-3 is held in
    // frames 2 and 3 but goes down in 2 alone.
    app::applyHeldKeys(keys, frame);
    platform::Frame::runFrame();
    if (Keyboard::isHeld(Key::F1)) held.push_back(frame);
    if (Keyboard::wentDown(Key::F1)) down.push_back(frame);
  }
  EXPECT_EQ(held, (std::vector<int>{2, 3}));
  EXPECT_EQ(down, std::vector<int>{2});
}

}  // namespace
