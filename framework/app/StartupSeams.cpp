/*
 * Remembers which gaps were already reported, so each is logged once, and empties the seams and
 * that memory when the platform runs its reset hooks.
 */
#include "framework/app/StartupSeams.h"

#include <set>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"

namespace {
// A function-local static is built on first use, so a call made during static initialisation still
// finds a live set.
std::set<std::string>& reported() {
  static std::set<std::string> r;
  return r;
}
const int kResetHook = platform::registerResetHook("StartupSeams", [] { StartupSeams::resetForTests(); });
}  // namespace

void StartupSeams::missing(const std::string& what) {
  (void)kResetHook;
  // insert().second is true only for a new text: missing("initTips") called twice warns once.
  if (reported().insert(what).second) platform::log::warning("start-up: " + what + " is not installed; skipped");
}

// A seam added to the header must be cleared here too, or a fake set by one test stays active in
// the next.
void StartupSeams::resetForTests() {
  reported().clear();
  initSdkBridge = nullptr;
  isAllowStartGame = nullptr;
  addSdkFacade = nullptr;
  getBaseChannelInfo = nullptr;
  channelLanguage = nullptr;
  channelGameName = nullptr;
  channelLicenceInfo = nullptr;
  getUserCloudStorage = nullptr;
  setVersion = nullptr;
  isChnResult = nullptr;
  startAllLaterMsg = nullptr;
  statisticsInit = nullptr;
  stageStart = nullptr;
  stageEnd = nullptr;
  webRequestInit = nullptr;
  baseModules.clear();
  managers.clear();
  isAllGuideFinished = nullptr;
  registerWidgets = nullptr;
  setDefaultClickSound = nullptr;
  initTips = nullptr;
  randomSkyBox = nullptr;
  initDamageNumbers = nullptr;
  openMainMenu = nullptr;
  closeMainMenu = nullptr;
  openNotice = nullptr;
}
