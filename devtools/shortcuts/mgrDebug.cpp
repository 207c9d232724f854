/*
 * Polls the keyboard on each update and starts the action bound to the pressed key. The
 * combinations need the modifier held, while the statistics and back keys are read outside that
 * check. The path self-test and the test goal are static, so they can also be started without the
 * keyboard.
 */
#include "devtools/shortcuts/mgrDebug.h"

#include <any>
#include <array>
#include <memory>
#include <vector>

#include "battle/world/AStar.h"
#include "channel/facade/mgrSdk.h"
#include "channel/statistics/GameStatistics.h"
#include "devtools/panels/DebugMain.h"
#include "framework/ui/Director.h"
#include "lobby/store/Panel_Store.h"
#include "platform/core/Log.h"
#include "progression/cinema/Panel_Cinema.h"
#include "progression/quest/mGoal.h"

namespace {
using platform::input::Keyboard;

constexpr int kGridWidth = 10;
constexpr int kGridHeight = 11;
// Row y = 0 first; "1" is blocked.
constexpr std::array<const char*, kGridHeight> kGridRows = {
    "0001000000", "0001000000", "0000100000", "0000100000", "0000100000", "0000111000",
    "0000100000", "0111100111", "0100010100", "0001010100", "0001000000",
};

std::string gridText(const std::vector<std::vector<std::string>>& grid) {
  std::string out;
  for (const auto& row : grid) {
    for (const auto& cell : row) out += cell + " ";
    out += "\n";
  }
  return out;
}
}  // namespace

void mgrDebug::update(float) {
  if (Keyboard::isHeld(kModifierKey)) {
    if (Keyboard::wentDown(kPanelKey)) Director::openPanelWithSingleton<DebugMain>(std::any(), nullptr);
    if (Keyboard::wentDown(kPathTestKey)) pathTest();
    if (Keyboard::wentDown(kStoryKey)) {
      StoryInfo info;
      // The story name travels inside a std::any, so it can only be read back as exactly
      // StoryInfo.
      info.storyName = kStoryName;
      Director::openPanel<Panel_Cinema>(std::any(info), nullptr);
    }
    if (Keyboard::wentDown(kStoreKey)) Director::openPanel<Panel_Store>();
    if (Keyboard::wentDown(kGoalKey)) commitTestGoal();
  }
  if (Keyboard::wentDown(kStatisticsKey)) GameStatistics::logAllData();
  if (Keyboard::wentDown(kBackKey)) mgrSdk::exitGame();
}

void mgrDebug::pathTest() {
  std::vector<std::vector<std::string>> grid(kGridHeight, std::vector<std::string>(kGridWidth));
  // Rows come first in the grid, so it is indexed [y][x], while the AStarGrid calls take x before
  // y. With 10 columns and 11 rows, swapped indexes would run past a row's end.
  for (int y = 0; y < kGridHeight; ++y)
    for (int x = 0; x < kGridWidth; ++x) grid[y][x] = std::string(1, kGridRows[y][x]);

  auto aStarGrid = std::make_shared<AStarGrid>(kGridWidth, kGridHeight);
  for (int y = 0; y < kGridHeight; ++y)
    for (int x = 0; x < kGridWidth; ++x)
      if (grid[y][x] == "1") aStarGrid->setWalkable(x, y, false);
  aStarGrid->setStartNode(1, 1);
  aStarGrid->setEndNode(3, 2);
  AStar search(aStarGrid, true);
  // A failed search logs the message alone, without either grid.
  if (!search.search()) {
    platform::log::error(kNoPath);
    return;
  }
  platform::log::info(gridText(grid));
  // The first log has to come before this, because the marks overwrite the cells.
  for (const AStarNode* node : search.path()) grid[node->y][node->x] = "2";
  platform::log::info(gridText(grid));
}

void mgrDebug::commitTestGoal() { mGoal::commit(ACTION_ID::KILL_COUNT, 1, kTestGoalTarget, GOAL_COMMIT_MODE::ADD); }
