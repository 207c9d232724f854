// The two settings screens: switch states from the save record without writing it, each switch
// writing its own key at once, music stopping at once and staying off after a restart, the
// recording switch only where the channel records, and the hidden developer node that opens the
// developer panel on the fifth tap of an opening.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "battle_ui/widgets/CustomSettingToggle.h"
#include "channel/recording/mgrVideoRecorder.h"
#include "framework/audio/mgrSound.h"
#include "framework/data/FileRecord.h"
#include "framework/ui/DebugTap.h"
#include "lobby/settings/PanelSetting.h"
#include "lobby/settings/Panel_shezhi.h"
#include "platform/assets/Asset.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "tests/lobby/LobbyScreensFixture.h"

namespace {

// Replaces the opener of the developer panel with a counter, so the tap tests can tell how often
// it would have opened without needing the panel itself.
class SettingsScreens : public lobby_test::LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    DebugTap::openDebugMain = [this] { ++debugPanels; };
  }
  // The managers, the sound and recording managers, and the battle's switches as start-up reads them.
  void startSettings(const platform::Json& patch = platform::Json::object()) {
    startWith<mItem, mgrAdv, mgrSound, mgrVideoRecorder, mgrRole>(patch);
    GameManager::initSetting();
  }
  // Taps, then runs past the click debounce.
  void press(platform::ui::GObject* obj) {
    // A fatal failure in a gtest helper only leaves that helper. The macro stops this one before
    // the frames run, and callers wrap it again so that the test body stops too.
    ASSERT_NO_FATAL_FAILURE(click(obj));
    runFrames(30);
  }
  void tapTimes(platform::ui::GObject* node, int times) {
    // Each tap goes through press and so waits out the debounce; taps sent back to back could be
    // swallowed and the count would fall short.
    for (int i = 0; i < times; ++i) ASSERT_NO_FATAL_FAILURE(press(node));
  }
  // As a new launch reads it: the record written out, then read back.
  void restart() {
    // The order matters: the flush writes pending values out before the reset drops the record
    // held in memory. The other way round, the latest settings would be lost and the test would
    // read an older state.
    FileRecord::flush();
    FileRecord::resetForTests();
    initRecord();
  }

  int debugPanels = 0;
};

TEST_F(SettingsScreens, FreshRecordShowsEverySwitchOnWithoutWritingAKey) {
  startSettings();
  // The record's age is kept to compare after the opening, so a write to the record that leaves
  // the five keys alone would show as well.
  const std::string age = saved("__age__");
  auto screen = open<Panel_shezhi>();
  ASSERT_TRUE(screen->isLoaded());
  for (auto* toggle : {screen->buttonSound, screen->buttonMusic, screen->buttonEffect, screen->buttonJoystick,
                       screen->buttonDamageNumber})
    EXPECT_TRUE(toggle->selected()) << toggle->name();
  EXPECT_FALSE(screen->buttonVideoRecord->visible());
  EXPECT_EQ(saved("__age__"), age);
  // An empty string is what a key that was never written reads as. The switches above are on all
  // the same, so a missing key counts as on.
  for (const char* key : {"sound", "music", "game_effect", "joystick", "damagenumber"}) EXPECT_EQ(saved(key), "") << key;
}

TEST_F(SettingsScreens, RecordingSwitchShowsWhereTheChannelRecords) {
  startSettings();
  // The only difference from the fresh-record test, where the same switch is hidden. It is set
  // before the opening because the screen is checked as it first appears.
  db::vex_db::isSupportRecordShare = true;
  auto screen = open<Panel_shezhi>();
  EXPECT_TRUE(screen->buttonVideoRecord->visible());
  EXPECT_TRUE(screen->buttonVideoRecord->selected());
}

// A switch of the screen and the save key its tap writes.
struct SwitchCase {
  // A pointer to member, because the table of cases is built before any screen exists. The test
  // applies it to the opened screen with the .* operator.
  CustomSettingToggle* Panel_shezhi::*toggle;
  const char* key;
};

// Adds the parameter to the shared fixture, so each case runs as its own test with a fresh SetUp
// and its own record.
class SettingsScreensSwitch : public SettingsScreens, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsScreensSwitch, TapTurnsTheSettingOffAndWritesItsKey) {
  startSettings();
  // Turned on for every case, since the recording switch is hidden without it and could not be
  // tapped. The other switches do not need it.
  db::vex_db::isSupportRecordShare = true;
  auto screen = open<Panel_shezhi>();
  CustomSettingToggle* toggle = (*screen).*GetParam().toggle;
  ASSERT_NO_FATAL_FAILURE(press(toggle));
  EXPECT_FALSE(toggle->selected());
  EXPECT_EQ(saved(GetParam().key), "0");
  // The second tap proves that the switch toggles and writes "1" explicitly, rather than removing
  // the key to return to the default.
  ASSERT_NO_FATAL_FAILURE(press(toggle));
  EXPECT_EQ(saved(GetParam().key), "1");
}

// The save key doubles as the test name. gtest accepts only letters, digits and underscores there
// and needs the names to be unique, so a new case must have a key that keeps to this.
INSTANTIATE_TEST_SUITE_P(SettingsScreens, SettingsScreensSwitch,
                         testing::Values(SwitchCase{&Panel_shezhi::buttonSound, "sound"},
                                         SwitchCase{&Panel_shezhi::buttonMusic, "music"},
                                         SwitchCase{&Panel_shezhi::buttonEffect, "game_effect"},
                                         SwitchCase{&Panel_shezhi::buttonJoystick, "joystick"},
                                         SwitchCase{&Panel_shezhi::buttonDamageNumber, "damagenumber"},
                                         SwitchCase{&Panel_shezhi::buttonVideoRecord, "RECORD_VIDEO_KEY"}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.key); });

TEST_F(SettingsScreens, SwitchesReachTheirOwners) {
  startSettings();
  db::vex_db::isSupportRecordShare = true;
  auto screen = open<Panel_shezhi>();
  // The music switch is left out on purpose: the last check then shows that turning sound off
  // leaves music on, so the two settings are separate.
  for (auto* toggle : {screen->buttonSound, screen->buttonEffect, screen->buttonJoystick, screen->buttonDamageNumber,
                       screen->buttonVideoRecord})
    ASSERT_NO_FATAL_FAILURE(press(toggle));
  EXPECT_FALSE(mgrSound::soundEnabled());
  EXPECT_FALSE(GameManager::bEffect());
  EXPECT_FALSE(GameManager::bJoyStick());
  EXPECT_FALSE(GameManager::bDamageNumber());
  EXPECT_FALSE(mgrVideoRecorder::userOpenVideoRecord());
  EXPECT_TRUE(mgrSound::musicEnabled());
}

TEST_F(SettingsScreens, MusicOffStopsItAtOnceAndStaysOffAfterARestart) {
  startSettings();
  auto& music = mgrSound::musicAudioSource;
  ASSERT_TRUE(music);
  // The source gets a clip and is started by hand, and the assertion that it plays comes before
  // the tap. Without that, "not playing" afterwards would prove nothing.
  music->clip = std::make_shared<platform::AudioClip>("bgm", "Assets/Game/sound/bgm.ogg", "");
  music->play();
  ASSERT_TRUE(music->isPlaying());
  auto screen = open<Panel_shezhi>();
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonMusic));
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(saved("music"), "0");
  // Closed before the record is dropped and read again, so the second opening builds its switches
  // from what was written out.
  screen->close(true);

  restart();
  EXPECT_FALSE(mgrSound::musicEnabled());
  auto again = open<Panel_shezhi>();
  EXPECT_FALSE(again->buttonMusic->selected());
}

TEST_F(SettingsScreens, CustomerServiceTextComesFromTheRemoteConfiguration) {
  startSettings();
  db::vex_db::s_kefu_text = "kefu@example.com";
  auto screen = open<Panel_shezhi>();
  EXPECT_EQ(screen->textKefu->text(), "kefu@example.com");
}

TEST_F(SettingsScreens, FifthDeveloperTapOpensTheDeveloperPanelAndCloses) {
  startSettings();
  auto screen = open<Panel_shezhi>();
  // One tap short of the limit, taken from the constant so the test follows it. Neither the
  // counter nor the screen may react yet.
  ASSERT_NO_FATAL_FAILURE(tapTimes(screen->debugNode, DebugTap::debugTapCount - 1));
  EXPECT_EQ(debugPanels, 0);
  EXPECT_FALSE(screen->isClosing());
  ASSERT_NO_FATAL_FAILURE(press(screen->debugNode));
  EXPECT_EQ(debugPanels, 1);
  EXPECT_TRUE(screen->isDisposed());
}

TEST_F(SettingsScreens, EachOpeningCountsItsTapsFromZero) {
  startSettings();
  auto first = open<Panel_shezhi>();
  // Leaves the first opening one tap short. With a limit of 5, four taps kept from here would make
  // the first tap of the second opening the fifth, and the panel count checked below would already
  // be 1 instead of 0.
  ASSERT_NO_FATAL_FAILURE(tapTimes(first->debugNode, DebugTap::debugTapCount - 1));
  click(first->buttonBack);
  runFrames(30);
  ASSERT_TRUE(first->isDisposed());
  auto second = open<Panel_shezhi>();
  ASSERT_NO_FATAL_FAILURE(tapTimes(second->debugNode, DebugTap::debugTapCount - 1));
  EXPECT_EQ(debugPanels, 0);
  ASSERT_NO_FATAL_FAILURE(press(second->debugNode));
  EXPECT_EQ(debugPanels, 1);
}

TEST_F(SettingsScreens, WithoutTheDeveloperToolsTheFifthTapIsLoggedAndTheScreenStays) {
  startSettings();
  // Removes the counter that SetUp installed. The full number of taps is then sent, and the screen
  // must report the absent opener in the log and stay open instead of calling an empty function.
  DebugTap::openDebugMain = nullptr;
  auto screen = open<Panel_shezhi>();
  ASSERT_NO_FATAL_FAILURE(tapTimes(screen->debugNode, DebugTap::debugTapCount));
  EXPECT_TRUE(logs.contains(DebugTap::kNoPanelLog));
  EXPECT_FALSE(screen->isClosing());
}

// ---- the second settings screen

class SettingsScreensPanelSetting : public SettingsScreens {
 protected:
  // Page of a switch node's own "state" controller: 0 means on and 1 means off, the reverse of a
  // usual flag.
  static int statePage(platform::ui::GComponent* node) { return node->getController("state")->selectedIndex(); }
  // Page of a controller on the screen itself, as opposed to one on a switch. For "video" and
  // "advanceSetting" page 0 is the state with the feature enabled and page 1 the state without it.
  static int screenPage(PanelSetting& screen, const char* controller) {
    return screen.resNode->getController(controller)->selectedIndex();
  }
};

TEST_F(SettingsScreensPanelSetting, MusicOnShowsPageZeroAndAClickTurnsItOff) {
  startSettings();
  auto screen = open<PanelSetting>();
  ASSERT_TRUE(screen->isLoaded());
  EXPECT_EQ(statePage(screen->buttonSwitchMusic), 0);
  // Pressed twice, so both directions are checked on the manager as well as on the page: 0 to 1
  // and back to 0.
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonSwitchMusic));
  EXPECT_FALSE(mgrSound::musicEnabled());
  EXPECT_EQ(statePage(screen->buttonSwitchMusic), 1);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonSwitchMusic));
  EXPECT_TRUE(mgrSound::musicEnabled());
  EXPECT_EQ(statePage(screen->buttonSwitchMusic), 0);
}

TEST_F(SettingsScreensPanelSetting, EffectNodeSwitchesSoundEffectsAndVideoNodeTheRecordingChoice) {
  startSettings();
  // Set before the opening, so the "video" controller is on page 0 and the recording node can be
  // pressed. The next test leaves it unset and reads page 1.
  db::vex_db::isSupportRecordShare = true;
  auto screen = open<PanelSetting>();
  EXPECT_EQ(screenPage(*screen, "video"), 0);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonSwitchEffect));
  EXPECT_FALSE(mgrSound::soundEnabled());
  // On this screen too, turning effects off must leave music alone.
  EXPECT_TRUE(mgrSound::musicEnabled());
  EXPECT_EQ(statePage(screen->buttonSwitchEffect), 1);
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonSwithchVideo));
  EXPECT_FALSE(mgrVideoRecorder::getUserOpenVideoRecord());
  EXPECT_EQ(saved("RECORD_VIDEO_KEY"), "0");
  EXPECT_EQ(statePage(screen->buttonSwithchVideo), 1);
}

TEST_F(SettingsScreensPanelSetting, PrivacyPartFollowsTheAdvancedSettingSwitch) {
  startSettings();
  auto plain = open<PanelSetting>();
  EXPECT_EQ(screenPage(*plain, "advanceSetting"), 1);
  EXPECT_EQ(screenPage(*plain, "video"), 1);
  // The first screen is closed before the switches change. The second opening must pick up both
  // the advanced setting and the mail text.
  plain->close(true);
  db::vex_db::b_advanced_setting = 1;
  db::vex_db::s_kefu_text = "mail@example.com";
  auto screen = open<PanelSetting>();
  EXPECT_EQ(screenPage(*screen, "advanceSetting"), 0);
  EXPECT_EQ(screen->labelMail->text(), "mail@example.com");
  ASSERT_NO_FATAL_FAILURE(press(screen->buttonAdvanceSetting));
  // Exactly one request reaches the SDK for one press; a handler bound twice would show as 2.
  EXPECT_EQ(sdk->requestsOf("/c/openAdvancedSetting").size(), 1u);
  // The event is sent straight to the node instead of through the tap helper, so the check covers
  // only the handler, whose effect is a log line.
  screen->LB_buttonNativeBannerGo->dispatchSimple(platform::ui::kEventClick);
  EXPECT_TRUE(logs.contains(PanelSetting::kNativeBannerLog));
}

TEST_F(SettingsScreensPanelSetting, FifthDeveloperTapOpensTheDeveloperPanelAndCloses) {
  startSettings();
  auto screen = open<PanelSetting>();
  ASSERT_NO_FATAL_FAILURE(tapTimes(screen->debugNode, DebugTap::debugTapCount - 1));
  EXPECT_EQ(debugPanels, 0);
  ASSERT_NO_FATAL_FAILURE(press(screen->debugNode));
  EXPECT_EQ(debugPanels, 1);
  EXPECT_TRUE(screen->isClosing());
}

}  // namespace
