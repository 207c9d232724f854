// The developer panel outside a battle: its rows in order, the info text, the rows that keep it
// open, the time skips, the overlay row and the record deletion.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/controller/GameManager.h"
#include "channel/statistics/GameStatistics.h"
#include "devtools/shortcuts/FpsGUI.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "framework/res/AppConst.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "tests/devtools/DevFixture.h"

namespace {

// A closing line break yields no empty last element, so "a\nb\n" gives {"a", "b"} while "a\n\nb"
// keeps its blank middle line. An empty text gives an empty vector.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // `end` is declared without a value because the condition assigns it before the body reads it.
  // The step to `end + 1` jumps over the line break itself.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  // Keeps a last piece that has no line break after it; when the text ends in one, `start` equals
  // the size and nothing is added.
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Every test here starts from the lobby, so rows that act on a battle find none running unless the
// test calls inBattle() itself.
class DevMainPanel : public DevTest {
 protected:
  void SetUp() override {
    DevTest::SetUp();
    inLobby();
  }
};

// Checks the order twice, in the label list and in the buttons built from it, because a click goes
// to a button while the tests name a label. Thirty-nine rows means indexes 0 to 38.
TEST_F(DevMainPanel, RowsComeInTableOrder) {
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  const auto& labels = panel->labels();
  // Fatal on purpose: the fixed indexes below would read out of range in a shorter list.
  ASSERT_EQ(labels.size(), 39u);
  EXPECT_EQ(labels.front(), "删除存档");
  EXPECT_EQ(labels[2], "统计打点");
  EXPECT_EQ(labels[16], "升10级");
  EXPECT_EQ(labels[31], "下一波");
  EXPECT_EQ(labels.back(), "胜利");
  ASSERT_EQ(panel->btnList->numChildren(), 39);
  EXPECT_EQ(panel->btnList->getChildAt(0)->text(), "删除存档");
  EXPECT_EQ(panel->btnList->getChildAt(38)->text(), "胜利");
}

// Compares the panel's text with the field table, so a field that is missing or printed twice is
// reported under its own name.
TEST_F(DevMainPanel, InfoTextShowsTheBuildTheEngineAndEveryRemoteValueByName) {
  auto panel = openPanel();
  ASSERT_TRUE(panel);
  const auto lines = splitLines(panel->textScroll->text());
  // Pins the size of the field table; a field added to or removed from vex_db has to change this
  // number too.
  ASSERT_EQ(db::vex_db::fields().size(), 100u);
  // One line a field, by name; the notice's own line break adds one.
  for (const auto& f : db::vex_db::fields()) {
    // The colon belongs to the search text, so a field whose name merely begins with another
    // field's name is not counted for it.
    const std::string start = std::string(f.name) + ":";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(start, 0) == 0; }), 1) << start;
  }
  const BuildInfo& build = AppConst::GetBuildInfo();
  EXPECT_EQ(lines[0], "资源编译时间:" + build.buildResTime + "    工程编译时间:" + build.buildProjectTime);
  EXPECT_EQ(lines[1], "引擎版本:" + platform::Application::version());
  // The fields begin at the third line, after the build line and the engine line. A list prints in
  // brackets with commas and no spaces.
  EXPECT_EQ(lines[2], "activity_list:[8,7,1,2,3,4,6]");
  EXPECT_EQ(lines.back(), "video_touch_range_modes:[0,0,0,0,0,0,0,0]");
  // Whole lines are compared, not beginnings, which pins the printed form of the values: True and
  // False with a capital, and 0.5 for a fraction.
  for (const char* line : {"isThirdExit:False", "ad_inst_cd:0.5", "url_notice:", "isPayEnabled:True"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  // Read from the raw text, because splitLines drops the closing line break and could not show it.
  EXPECT_EQ(panel->textScroll->text().back(), '\n');
}

// autoClose is already true again once the statistics row has run, so staying open holds for that
// one click and the 1倍速 row closes the same panel.
TEST_F(DevMainPanel, StatisticsRowKeepsThePanelOpenAndTheNextRowClosesIt) {
  // The data is static and may hold entries from earlier; emptied here, it makes the expected info
  // text empty.
  GameStatistics::test_data.clear();
  ASSERT_TRUE(clickPanelRow("统计打点"));
  auto panel = Director::findPanel<DebugMain>();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->textScroll->text(), "");
  EXPECT_TRUE(panel->autoClose);
  ASSERT_TRUE(clickPanelRow("1倍速"));
  // The panel is looked for only after two frames, which leaves time for the close to be carried
  // out.
  runFrames(2);
  EXPECT_FALSE(Director::findPanel<DebugMain>());
  EXPECT_TRUE(topLayer().empty());
}

// Each time row assigns its value and does not add to the one before: after 60 the next click
// gives 300, not 360, and the last gives 600.
TEST_F(DevMainPanel, TimeSkipsSetTheirSecondsAndTheSpeedRowsTheTimeScale) {
  for (auto [label, seconds] : {std::pair{"加快30秒", 60.0f}, std::pair{"加快5分钟", 300.0f}, std::pair{"加快10分钟", 600.0f}}) {
    ASSERT_TRUE(clickPanelRow(label));
    EXPECT_EQ(GameManager::debugMoreTime, seconds) << label;
  }
  // 1倍速 comes last, so the loop leaves the time scale at 1.
  for (auto [label, scale] : {std::pair{"5倍速", 5.0f}, std::pair{"2倍速", 2.0f}, std::pair{"1倍速", 1.0f}}) {
    ASSERT_TRUE(clickPanelRow(label));
    EXPECT_EQ(platform::Time::timeScale(), scale) << label;
  }
}

// The skip is held in a static member, so it outlives the lobby. The first battle frame moves it
// into gameTime and sets it back to 0, so it cannot be spent twice.
TEST_F(DevMainPanel, ASkipChosenInTheLobbyIsSpentByTheNextBattlesFirstRunningFrame) {
  ASSERT_TRUE(clickPanelRow("加快30秒"));
  EXPECT_EQ(GameManager::debugMoreTime, 60);
  inBattle();
  runFrames(1);
  EXPECT_EQ(GameManager::debugMoreTime, 0);
  // At least 60 and not exactly 60, because the frame's own time may come on top of the skip.
  EXPECT_GE(GameManager::gameTime, 60);
}

TEST_F(DevMainPanel, FpsRowAddsOneOverlayToTheEntryObject) {
  ASSERT_TRUE(clickPanelRow("fps"));
  ASSERT_TRUE(clickPanelRow("fps"));
  EXPECT_EQ(entry->getComponents<FpsGUI>().size(), 1u);
}

// Saves a probe value, deletes the record through the panel, then imitates a quit and a new start
// to prove that the value is gone from storage as well as from memory.
TEST_F(DevMainPanel, DeleteRecordTipsAndTheNextStartHasAFreshRecord) {
  FileRecord::setData("probe", "kept?");
  FileRecord::flush();
  ASSERT_TRUE(clickPanelRow("删除存档"));
  EXPECT_EQ(tips, std::vector<std::string>{"删除成功"});
  FileRecord::flush();  // what the quit writes
  // Drops the record held in memory, so the init below has to load it from storage; otherwise the
  // last check would say nothing about the saved files.
  FileRecord::resetForTests();
  bool ok = false;
  // The result arrives through a callback that writes to the local `ok`, so frames are run before
  // it is read.
  FileRecord::init([&](bool r) { ok = r; });
  runFrames(2);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(FileRecord::getData("probe"));
}

// The rows are clicked one after another in the same lobby, and each has to leave it as it was:
// one log line with the row's label, no developer panel and, at the end, nothing on the UI layer.
TEST_F(DevMainPanel, BattleRowsInTheLobbyWarnOnceNamingTheRowAndClose) {
  for (const char* label : {"升10级", "+10W经验", "下4波", "无限血量", "胜利", "创建boss", "宝箱1", "晚上下一波"}) {
    // Emptied for each row, so the count of 1 belongs to this click alone.
    logs.clear();
    ASSERT_TRUE(clickPanelRow(label));
    runFrames(2);
    EXPECT_EQ(logs.count(label), 1) << label;
    EXPECT_FALSE(Director::findPanel<DebugMain>()) << label;
  }
  EXPECT_TRUE(uiLayer().empty());
}

}  // namespace
