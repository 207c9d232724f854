// The main scene: loads the main scene asset, then opens the main menu and, for simplified
// Chinese with a notice text, the notice.
#pragma once

#include "framework/app/SceneBase.h"
#include "framework/app/TaskManager.h"

class SceneMain : public SceneBase {
 public:
  static constexpr const char* kSceneAsset = "Assets/Game/SceneMain.vessel";

  std::shared_ptr<TaskManager> getTaskManager() override;
  void enterScene(TaskManager::SuccessCallback callback);
  void onEnter(const std::any& param) override;
  void onExit() override;

 private:
  std::shared_ptr<TaskManager> task_;
};
