// The developer keys on the shortcut manager: each combination with the modifier, the statistics
// key with or without it, and the back key while the modifier is held.
#include <any>
#include <string>

#include <gtest/gtest.h>

#include "channel/facade/mgrSdk.h"
#include "devtools/panels/DebugMain.h"
#include "devtools/shortcuts/mgrDebug.h"
#include "framework/ui/DebugTap.h"
#include "lobby/settings/Panel_shezhi.h"
#include "lobby/store/Panel_Store.h"
#include "progression/cinema/Panel_Cinema.h"
#include "progression/cinema/mgrCinema.h"
#include "progression/quest/mGoal.h"
#include "tests/devtools/DevFixture.h"

namespace {

// Puts the game in the lobby before each key press, so a test sees only the panels that its own
// keys opened.
class DevKeys : public DevTest {
 protected:
  void SetUp() override {
    DevTest::SetUp();
    inLobby();
  }
};

// The second press comes while the panel from the first is already up; the layer must still list
// the panel's URL once.
TEST_F(DevKeys, PanelCombinationTwiceOpensOneDeveloperPanelOnTheTopLayer) {
  pressWithModifier(Key::F1);
  runFrames(3);
  pressWithModifier(Key::F1);
  runFrames(3);
  EXPECT_EQ(topLayer(), std::vector<std::string>{DebugMain::URL});
  auto panel = Director::findPanel<DebugMain>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->panelLayer, PANEL_LAYER::TOP);
  EXPECT_EQ(panel->PANEL_NAME(), "debugbase");
  EXPECT_TRUE(logs.contains("打开:ui://debug/DebugMain True"));
}

// F9 is left out of the list because it works without the modifier, as the statistics test shows.
TEST_F(DevKeys, TheCombinationKeysAloneDoNothing) {
  for (Key k : {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5}) press({k});
  runFrames(3);
  EXPECT_TRUE(topLayer().empty());
  EXPECT_TRUE(uiLayer().empty());
  // This is the first row of the path test's grid, so its absence shows that F2 alone did not run
  // that test.
  EXPECT_FALSE(logs.contains("0 0 0 1 0 0 0 0 0 0"));
}

// Picks the grids out of the log by their first row, which marking the path leaves unchanged, so
// the same search finds both the plain and the marked one.
TEST_F(DevKeys, PathTestLogsTheGridBeforeAndAfterMarkingThePath) {
  pressWithModifier(Key::F2);
  std::vector<std::string> grids;
  for (const auto& t : logs.texts())
    if (t.rfind("0 0 0 1 0 0 0 0 0 0 \n", 0) == 0) grids.push_back(t);
  // Fatal, since both grids are indexed below.
  ASSERT_EQ(grids.size(), 2u);
  // Cells are written with a space after each. The marked grid differs by its 2s, placed as column
  // and row from 0: row 1 gets them in columns 1 and 2, row 2 in column 3.
  EXPECT_NE(grids[0].find("0 0 0 1 0 0 0 0 0 0 \n0 0 0 1 0 0 0 0 0 0 \n0 0 0 0 1 0 0 0 0 0 \n"), std::string::npos);
  // (1, 1), (2, 1), (3, 2).
  EXPECT_NE(grids[1].find("0 0 0 1 0 0 0 0 0 0 \n0 2 2 1 0 0 0 0 0 0 \n0 0 0 2 1 0 0 0 0 0 \n"), std::string::npos);
  // Covers the length of the whole text, as the comparison above reaches only its first three
  // rows.
  EXPECT_EQ(std::count(grids[1].begin(), grids[1].end(), '\n'), 11);
  EXPECT_FALSE(logs.contains(mgrDebug::kNoPath));
}

// The count goes from 1 to 2, so the modifier neither blocks the key nor makes it dump twice.
TEST_F(DevKeys, StatisticsKeyDumpsWithAndWithoutTheModifier) {
  press({Key::F9});
  EXPECT_EQ(logs.count("--- statistics start ---"), 1);
  pressWithModifier(Key::F9);
  EXPECT_EQ(logs.count("--- statistics start ---"), 2);
  EXPECT_EQ(logs.count("--- statistics end ---"), 2);
}

TEST_F(DevKeys, BackKeyAsksToLeaveAlsoWithTheModifierHeld) {
  int asked = 0;
  // Replaces the exit dialog with a counter. The callback for "yes" is ignored, so nothing quits.
  mgrSdk::confirmExit = [&](const std::string&, std::function<void()>) { ++asked; };
  pressWithModifier(Key::Escape);
  EXPECT_EQ(asked, 1);
}

TEST_F(DevKeys, GoalCombinationCountsOneKillOfMonster1001) {
  // Goal "1" counts every kill, so a kill of "1001" too.
  mGoal::register_("1", GoalUserData{GOAL_TYPE::QUEST, "test"});
  // The starting value is read rather than taken as 0, so the check is on the difference made by
  // one key press.
  const int before = mGoal::getCurValue("1");
  pressWithModifier(Key::F5);
  EXPECT_EQ(mGoal::getCurValue("1"), before + 1);
}

TEST_F(DevKeys, StoryCombinationPlaysStory3AndStoreCombinationOpensTheStore) {
  // The story combination is tried with the cinema manager on the entry object, after one frame
  // has run with it in place.
  entry->addComponent<mgrCinema>();
  runFrames(1);
  pressWithModifier(Key::F3);
  auto story = Director::findPanel<Panel_Cinema>();
  ASSERT_TRUE(story);
  // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
  // context fails at the assertion below.
  const auto* info = std::any_cast<StoryInfo>(&story->context);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->storyName, "story3");
  pressWithModifier(Key::F4);
  EXPECT_TRUE(Director::findPanel<Panel_Store>());
}

}  // namespace

namespace {

// Goes through the real screen instead of the key: the last tap opens the developer panel and
// disposes the settings screen.
TEST_F(DevKeys, TheSettingsScreensFifthHiddenTapOpensTheDeveloperPanel) {
  auto settings = Director::openPanel<Panel_shezhi>();
  runFrames(3);
  ASSERT_TRUE(settings->isLoaded());
  // The number of taps comes from DebugTap itself, so the loop follows if that constant changes.
  for (int i = 0; i < DebugTap::debugTapCount; ++i) {
    ASSERT_TRUE(testing_support::UiDriver::click(settings->debugNode));
    // Thirty frames pass after each tap, so the taps are counted even when they are that far
    // apart.
    runFrames(30);
  }
  EXPECT_EQ(topLayer(), std::vector<std::string>{DebugMain::URL});
  EXPECT_TRUE(settings->isDisposed());
}

}  // namespace
