// The splash scene: the one start-up task whose weighted steps wait for the SDK, read the save
// record, choose local or remote bundles, load the configuration, add every long-lived manager to
// the entry object in a fixed order and load the UI packages. When the first loading screen
// closes it runs the main scene.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/SceneBase.h"
#include "framework/app/StartupSeams.h"
#include "framework/app/TaskManager.h"

class Timer;

class SceneSplash : public SceneBase {
 public:
  using SuccessCallback = TaskManager::SuccessCallback;

  static constexpr const char* kSkillData = "Assets/Game/cfg/skill_data.json";
  static constexpr const char* kVesselVersionFile = "vesselVersion";
  static constexpr const char* kAtlasFolder = "Assets/Game/res/spriteatlas/";
  static constexpr const char* kClickSound = "btn.ogg";
  static constexpr float kWaitReportInterval = 5.0f;
  // Packages of "initGameRes", in load order; the guide package only while guides are unfinished.
  static const std::vector<std::string>& resPackages();
  static constexpr const char* kGuidePackage = "Assets/Game/fgui/PanelGuide/PanelGuide";

  // What "initBaseModule" and "initManager" added (or initialised) from the composition's
  // manager rows (StartupSeams), in order, for the log and tests.
  static inline std::vector<std::string> addedManagers;

  std::shared_ptr<TaskManager> getTaskManager() override;
  void onEnter(const std::any& param) override;
  void onExit() override {}
  // A splash disposed before it was entered means its task failed: the start stops there.
  void dispose() override;

  void initNative(SuccessCallback callback);
  void initFileRecord(SuccessCallback callback);
  void initVesselVersion(SuccessCallback callback);
  void initGameCfg(SuccessCallback callback);
  void initBaseModule(SuccessCallback callback);
  void initManager(SuccessCallback callback);
  void initGameRes(SuccessCallback callback);
  void enterPrivacyTip(SuccessCallback callback);

  static void resetForTests();

  std::shared_ptr<TaskManager> curTask;
  std::shared_ptr<TaskManager> resTask_;

 private:
  // Polls `ready` every `interval` s of unscaled time, forever; every 5 s logs what it waits for.
  void waitFor(const std::string& what, float interval, std::function<bool()> ready, std::function<void()> then);
  void addManagers(const std::vector<StartupSeams::ManagerRow>& rows, const char* step);
  void onWaitLoadingClose();
  bool entered_ = false;
  std::optional<std::string> cloudText_;
};
