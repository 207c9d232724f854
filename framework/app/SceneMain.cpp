/*
 * Takes the game from the end of the splash scene to the main menu. The loading task has a single
 * step, which succeeds once the scene asset has loaded; onEnter then prepares the damage numbers,
 * reports the stages and opens the menu. The notice is opened from the menu's callback, so it
 * comes after the menu.
 */
#include "framework/app/SceneMain.h"

#include "framework/app/GameEntry.h"
#include "framework/app/StartupSeams.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/data/vex_db.h"
#include "framework/res/ResLoader.h"
#include "platform/core/Log.h"

std::shared_ptr<TaskManager> SceneMain::getTaskManager() {
  auto task = TaskManager::create();
  task->addCall([this](TaskManager::SuccessCallback done) { enterScene(std::move(done)); }, 1);
  // Only callbacks point at a running task: the scene keeps it alive.
  task_ = task;
  return task;
}

void SceneMain::enterScene(TaskManager::SuccessCallback callback) {
  ResLoader::loadSceneAsync(kSceneAsset, [callback] { callback(true); });
}

void SceneMain::onEnter(const std::any&) {
  if (StartupSeams::initDamageNumbers)
    StartupSeams::initDamageNumbers();
  else
    StartupSeams::missing("the damage-number container");
  if (StartupSeams::stageEnd) StartupSeams::stageEnd("101", false, "0");
  if (StartupSeams::stageStart) StartupSeams::stageStart("102", "0");
  if (!StartupSeams::openMainMenu) return StartupSeams::missing("the main menu");
  StartupSeams::openMainMenu([](bool built) {
    // The start ends at the main menu: one that cannot be built is a failed start.
    if (!built) GameEntry::fail("the main menu could not be built");
    // Stage "102" was started just before the menu was opened and is ended here even when the
    // build failed.
    if (StartupSeams::stageEnd) StartupSeams::stageEnd("102", false, "0");
    // Tested before the language, so that without a notice text no warning is logged.
    if (db::vex_db::game_notice.empty()) return;
    if (mgrLanguage::language != Language::Chinese) {
      platform::log::warning("多语言没有公告");
      return;
    }
    if (StartupSeams::openNotice)
      StartupSeams::openNotice();
    else
      StartupSeams::missing("the notice screen");
  });
}

void SceneMain::onExit() {
  if (StartupSeams::closeMainMenu) StartupSeams::closeMainMenu();
}
