// The HUD's layout by map mode: climbing tower, tower defence with and without a wall, and the
// quest list's remembered open state.
#include <gtest/gtest.h>

#include "battle_ui/hud/HudSeams.h"
#include "battle_ui/widgets/CustomCounterBar.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"
#include "tests/battle_ui/HudFixture.h"

namespace {

// Each test patches its own map row, opens the HUD on it and reads which controller pages, bars
// and groups are shown.
class HudLayout : public hud_test::HudTest {
 protected:
  // Map "1" copied as map `id` with the fields of `fields` changed.
  static platform::Json mapPatch(const std::string& id, const platform::Json& fields) {
    // Starting from a complete shipped row means a test names only the fields it is about.
    auto cfg = platform::codec::parseJson(testing_support::shippedCfgText());
    auto row = cfg["map_db"]["1"];
    row["id"] = id;
    // merge_patch replaces an array as a whole, so a test's showItems does not mix with the
    // shipped one.
    row.merge_patch(fields);
    return {{"map_db", {{id, row}}}};
  }
};

TEST_F(HudLayout, ClimbingTowerHidesTheQuestsWritesTheWaveAndArmsNoTimer) {
  setUpBattle(mapPatch("901", {{"mode", MapMode::PaTa}, {"uiMode", 2}}));
  // Set before the HUD opens, since the wave text is checked straight after. The index counts from
  // 0, so 2 is written as wave 3.
  HudSeams::waveState = [] {
    HudSeams::WaveState s;
    s.curWaveIdx = 2;
    return s;
  };
  // Remembered as open, so the hidden quest group below can only come from the map's mode.
  PanelGame::bQuestIsOpen = true;
  auto hud = openHud("901");
  EXPECT_EQ(page(*hud, 0), 2);
  EXPECT_FALSE(hud->buttonOpenQuest->visible());
  EXPECT_FALSE(hud->groupQuest->visible());
  EXPECT_FALSE(hud->buttonStartImm->visible());
  EXPECT_EQ(hud->comBarExpOrEnemy->state, CustomCounterBar::State::Kill);
  EXPECT_EQ(hud->textWaveLevel->text(), platform::codec::formatText(ObjExtentions::Lang("990"), 3));
  // A timer that was never armed counts as expired, so no collapse is waiting to press the quest
  // button.
  EXPECT_TRUE(hud->questCollapseTimer.expired());
}

TEST_F(HudLayout, TowerDefenceWithoutWallShowsExperienceAndTheGemCounter) {
  setUpBattle(mapPatch("902", {{"mode", MapMode::TaFang}, {"uiMode", 1}, {"wallId", ""}, {"showItems", {"2"}}}));
  auto hud = openHud("902");
  EXPECT_EQ(page(*hud, 0), 1);
  EXPECT_TRUE(hud->groupExp->visible());
  EXPECT_FALSE(hud->comBarExpOrEnemy->visible());
  // The "tower" controller stands on page 1 without a wall and on page 0 with one, in step with
  // the swap between the experience group and the bar.
  EXPECT_EQ(page(*hud, "tower"), 1);
  EXPECT_TRUE(hud->comBarItem1->visible());
  EXPECT_EQ(hud->comBarItem1->state, CustomCounterBar::State::Gem);
  EXPECT_TRUE(hud->comBarItem1->itemId.empty());
  // showItems has one entry, so only the first bar is used.
  EXPECT_FALSE(hud->comBarItem2->visible());
  EXPECT_EQ(hud->comBarItem3->state, CustomCounterBar::State::TuPoShi);
}

TEST_F(HudLayout, TowerDefenceWithWallAndNoShownItemsHidesBothItemBars) {
  // The empty array is spelled out because empty braces would not make a JSON array.
  setUpBattle(mapPatch("903", {{"mode", MapMode::TaFang}, {"uiMode", 1}, {"wallId", "1"}, {"showItems", platform::Json::array()}}));
  auto hud = openHud("903");
  EXPECT_FALSE(hud->comBarItem1->visible());
  EXPECT_FALSE(hud->comBarItem2->visible());
  EXPECT_TRUE(hud->comBarExpOrEnemy->visible());
  EXPECT_EQ(hud->comBarExpOrEnemy->state, CustomCounterBar::State::Exp);
  EXPECT_FALSE(hud->groupExp->visible());
  EXPECT_EQ(page(*hud, "tower"), 0);
}

TEST_F(HudLayout, QuestListStartsCollapsedWhenLeftClosedAndOtherwiseCollapsesAfterFiveSeconds) {
  setUpBattle();

  PanelGame::bQuestIsOpen = false;
  auto closed = openHud();
  EXPECT_EQ(page(*closed, 2), 1);
  EXPECT_FALSE(closed->groupQuest->visible());
  EXPECT_TRUE(closed->questCollapseTimer.expired());
  // The first HUD has to be gone before the second opens, as both share the static open state.
  QFEventDispatcher::DispatchEventImm(MSG::GAME_FINISH);
  runFrames(5);

  PanelGame::bQuestIsOpen = true;
  auto open = openHud();
  EXPECT_FALSE(open->questCollapseTimer.expired());
  // Four seconds at 60 frames a second, still inside the five. The 70 frames that follow bring the
  // count to 310, just past the 300 at which the list collapses.
  runFrames(60 * 4);
  EXPECT_TRUE(PanelGame::bQuestIsOpen);
  EXPECT_EQ(page(*open, 2), 0);
  runFrames(60 + 10);
  // The collapse presses the quest button: closed at once, hidden once the list has shrunk.
  EXPECT_FALSE(PanelGame::bQuestIsOpen);
  // The page turns with the press itself, while the group stays until the shrinking is over, hence
  // the extra frames before the next checks.
  EXPECT_EQ(page(*open, 2), 1);
  runFrames(30);
  EXPECT_FALSE(open->groupQuest->visible());
  EXPECT_FLOAT_EQ(open->listQuest->scaleY(), 0);
}

}  // namespace
