/*
 * Forwards requests to open other screens to whichever openers are installed in screens. Each open
 * method calls its opener if there is one; otherwise it logs a warning the first time and then
 * skips silently, so lobby code can call these without checking what is installed.
 */
#include "lobby/seams/LobbySeams.h"

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
bool mapListReported = false;
bool eventNoticeReported = false;
bool battleScreenReported = false;
bool climbingTowerReported = false;

// Registered during static initialisation, so that a platform reset also clears the openers and
// the flags.
const int kResetHook = platform::registerResetHook("LobbySeams", [] { LobbySeams::resetForTests(); });
}  // namespace

void LobbySeams::openMapListByWait(int mode) {
  (void)kResetHook;
  if (screens.openMapListByWait) {
    screens.openMapListByWait(mode);
    return;
  }
  if (!mapListReported) platform::log::warning("lobby: the map list is not installed; skipped");
  mapListReported = true;
}

void LobbySeams::openEventRewardNotice() {
  if (screens.openEventRewardNotice) {
    screens.openEventRewardNotice();
    return;
  }
  if (!eventNoticeReported) platform::log::warning("lobby: the event reward notice is not installed; skipped");
  eventNoticeReported = true;
}

void LobbySeams::openBattleWithLoading(std::shared_ptr<TaskManager> task) {
  if (screens.openBattleWithLoading) {
    // This reference to the task moves on to the opener; without one it is released when the call
    // returns.
    screens.openBattleWithLoading(std::move(task));
    return;
  }
  if (!battleScreenReported) platform::log::warning("lobby: the battle screen is not installed; skipped");
  battleScreenReported = true;
}

void LobbySeams::openClimbingTower(bool savedRun) {
  if (screens.openClimbingTower) {
    screens.openClimbingTower(savedRun);
    return;
  }
  if (!climbingTowerReported) platform::log::warning("lobby: the climbing-tower screens are not installed; skipped");
  climbingTowerReported = true;
}

void LobbySeams::resetForTests() {
  // Drops the installed openers, which have to be installed again afterwards.
  screens = {};
  mapListReported = false;
  eventNoticeReported = false;
  battleScreenReported = false;
  climbingTowerReported = false;
}
