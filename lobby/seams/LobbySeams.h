// Lobby screens that other lobby screens open before they exist: each hook is filled by the
// issue that builds the screen (from the composition), and tests install fakes. Unfilled, an open
// logs once what is missing and opens nothing.
#pragma once

#include <functional>
#include <memory>

class TaskManager;

struct LobbySeams {
  struct Screens {
    // The map list behind the wait indicator, with its map mode (0 normal, 1 tower defence) as
    // the screen's context.
    std::function<void(int mode)> openMapListByWait;
    // The event reward notice (Panel_suipianhuode), without context.
    std::function<void()> openEventRewardNotice;
    // The battle screen behind the loading screen, which runs the battle's preload task first.
    std::function<void(std::shared_ptr<TaskManager> task)> openBattleWithLoading;
    // The climbing-tower start behind the wait indicator: the continue screen when a saved run
    // exists, else the selection.
    std::function<void(bool savedRun)> openClimbingTower;
  };

  static inline Screens screens;

  static void openMapListByWait(int mode);
  static void openEventRewardNotice();
  static void openBattleWithLoading(std::shared_ptr<TaskManager> task);
  static void openClimbingTower(bool savedRun);

  static void resetForTests();
};
