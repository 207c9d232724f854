#include "framework/app/SceneMain.h"

#include "battle_ui/widgets/CustomDamageNum.h"
#include "framework/app/StartupSeams.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/data/vex_db.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/Panel_zhuejiemian.h"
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
  CustomDamageNum::init();
  if (StartupSeams::stageEnd) StartupSeams::stageEnd("101", false, "0");
  if (StartupSeams::stageStart) StartupSeams::stageStart("102", "0");
  Director::openPanel<Panel_zhuejiemian>([](bool) {
    if (StartupSeams::stageEnd) StartupSeams::stageEnd("102", false, "0");
    if (db::vex_db::game_notice.empty()) return;
    if (mgrLanguage::language != Language::Chinese) {
      platform::log::warning("多语言没有公告");
      return;
    }
    Director::openPanel<Panel_gonggao>();
  });
}

void SceneMain::onExit() { Director::closePanel<Panel_zhuejiemian>(); }
