/*
 * Prepares what the game needs behind the first loading screen and then hands over to SceneMain.
 * getTaskManager queues the steps in a fixed order, and each step reports its end through a
 * callback, at once or after a wait or a load. A step that throws leaves its text with GameEntry,
 * and a scene disposed before onEnter is reported there as a failed start. After entry the scene
 * waits for WAIT_LOADING_CLOSE, and that message starts SceneMain.
 */
#include "framework/app/SceneSplash.h"

#include <fmt/format.h>

#include "framework/app/GameEntry.h"
#include "framework/app/Main.h"
#include "framework/app/SceneMain.h"
#include "framework/app/StartupSeams.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/vex_db.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/Director.h"
#include "framework/ui/PanelLoading.h"
#include "framework/ui/PanelWait.h"
#include "platform/assets/SpriteAtlasRequests.h"
#include "platform/core/Application.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/GameObject.h"

namespace {
const int kResetHook = platform::registerResetHook("SceneSplash", [] { SceneSplash::resetForTests(); });

// A step that throws ends the task with failure; keep its text for the start-up error.
TaskManager::Step guarded(const char* name, SceneSplash* scene, void (SceneSplash::*step)(TaskManager::SuccessCallback)) {
  // scene is a raw pointer, so the scene has to outlive its task. The catch covers what the step
  // throws while it runs, not what a later callback throws after the step has returned.
  return [name, scene, step](TaskManager::SuccessCallback done) {
    try {
      (scene->*step)(std::move(done));
    } catch (const std::exception& e) {
      // Noted before the rethrow, so the text is in place when dispose reports the failed task.
      GameEntry::noteStepError(fmt::format("start-up step {} failed: {}", name, e.what()));
      throw;
    }
  };
}
}  // namespace

const std::vector<std::string>& SceneSplash::resPackages() {
  static const std::vector<std::string> p = {"Assets/Game/fgui/base/base", "Assets/Game/fgui/channel/channel",
                                             "Assets/Game/fgui/icon/icon", "Assets/Game/fgui/main/main"};
  return p;
}

std::shared_ptr<TaskManager> SceneSplash::getTaskManager() {
  (void)kResetHook;
  if (StartupSeams::randomSkyBox)
    StartupSeams::randomSkyBox();
  else
    StartupSeams::missing("GameManager.randomSkyBox");
  auto task = TaskManager::create();
  task->addText(kSkillData);
  task->addCall(guarded("initNative", this, &SceneSplash::initNative), 1, "initNative");
  task->addCall(guarded("initFileRecord", this, &SceneSplash::initFileRecord), 1, "initFileRecord");
  // Queued after initFileRecord because it reads and writes the stored version through FileRecord.
  task->addCall(guarded("initVesselVersion", this, &SceneSplash::initVesselVersion), 1, "initVesselVersion");
  task->addCall(guarded("initGameCfg", this, &SceneSplash::initGameCfg), 1, "initGameCfg");
  task->addCall(guarded("initBaseModule", this, &SceneSplash::initBaseModule), 1, "initBaseModule");
  task->addCall(guarded("initManager", this, &SceneSplash::initManager), 1, "initManager");
  task->addCall(guarded("initGameRes", this, &SceneSplash::initGameRes), 5, "initGameRes");
  task->addCall(guarded("enterPrivacyTip", this, &SceneSplash::enterPrivacyTip), 1, "enterPrivacyTip");
  curTask = task;
  return task;
}

void SceneSplash::waitFor(const std::string& what, float interval, std::function<bool()> ready,
                          std::function<void()> then) {
  // since stays fixed and gives the total wait in the log, while reported moves on with each
  // warning and spaces them out.
  float since = platform::Time::unscaledTime();
  float reported = since;
  // There is no time limit: the timer repeats until ready returns true. The lambda is mutable
  // because it changes its own copy of reported.
  Timer::callLoop(interval, [what, since, reported, ready = std::move(ready), then = std::move(then)](Timer& t) mutable {
    if (ready()) {
      t.stop();
      then();
      return;
    }
    // A stalled start says why.
    float now = platform::Time::unscaledTime();
    if (now - reported >= kWaitReportInterval) {
      reported = now;
      platform::log::warning(fmt::format("start-up waits for {} ({:.0f} s)", what, now - since));
    }
  });
}

void SceneSplash::initNative(SuccessCallback callback) {
  // Closes the stage opened in Main::startGame; "101" stays open until SceneMain::onEnter ends it.
  if (StartupSeams::stageEnd) StartupSeams::stageEnd("100", false, "0");
  if (StartupSeams::stageStart) StartupSeams::stageStart("101", "0");
  if (StartupSeams::webRequestInit)
    StartupSeams::webRequestInit();
  else
    StartupSeams::missing("QFWebRequest");
  if (!StartupSeams::isAllowStartGame) StartupSeams::missing("the SDK's start permission");
  waitFor(
      "the SDK's start permission", 0.001f,
      [] {
        if (StartupSeams::isAllowStartGame) return StartupSeams::isAllowStartGame();
        return true;  // no SDK bridge: nothing will allow it
      },
      [callback] { callback(true); });
}

void SceneSplash::initFileRecord(SuccessCallback callback) {
  if (!db::vex_db::isSupportUserCloudStorage) {
    FileRecord::init(callback);
    return;
  }
  // Shared by the handler and the wait below: it ends the wait and makes a repeated answer do
  // nothing, so the step does not finish twice.
  auto arrived = std::make_shared<bool>(false);
  // Registered before the request goes out at the end of the step, as an answer given during that
  // call would otherwise find no listener.
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_GET_USER_CLOUD_STORAGE, this, [this, arrived, callback](const std::any& data) {
    if (*arrived) return;
    *arrived = true;
    // Data of another type is not stored; without cloud text the local record is kept and the step
    // still succeeds.
    if (auto* text = std::any_cast<std::string>(&data)) cloudText_ = *text;
    FileRecord::init([this, callback](bool) {
      if (!cloudText_ || cloudText_->empty()) {
        callback(true);
        return;
      }
      FileRecord::receiveCloudRecord(*cloudText_, [callback] { callback(true); });
    });
  });
  // Here the wait just logs a stall; the handler above, not this timer, finishes the step.
  waitFor("the cloud copy of the save record", 0.1f, [arrived] { return *arrived; }, [] {});
  if (StartupSeams::getUserCloudStorage)
    StartupSeams::getUserCloudStorage();
  else
    StartupSeams::missing("mgrSdk.getUserCloudStorage");
}

void SceneSplash::initVesselVersion(SuccessCallback callback) {
  const std::string version = platform::Application::version();
  // Without a version there is nothing to compare, so canReadFromLocal and the stored file stay as
  // they are.
  if (version.empty()) {
    callback(true);
    return;
  }
  FileRecord::getDataFromFile(kVesselVersionFile, [version, callback](const std::string& stored) {
    // With "1.2" stored and "1.3" running, canReadFromLocal becomes false and "1.3" is stored, so
    // the next start of 1.3 finds a match and sets it to true.
    if (stored == version) {
      AssetBundleManager::canReadFromLocal = true;
      platform::log::info("---> use local res.");
    } else {
      AssetBundleManager::canReadFromLocal = false;
      FileRecord::setDataToFile(kVesselVersionFile, version);
      platform::log::info("---> use remote res." + version);
    }
    callback(true);
  });
}

void SceneSplash::initGameCfg(SuccessCallback callback) {
  platform::Application::setTargetFrameRate(60);
  if (StartupSeams::statisticsInit)
    StartupSeams::statisticsInit();
  else
    StartupSeams::missing("GameStatistics");
  // The layer names and the collision matrix come with the configuration; the battle needs them
  // long after, so the start does not wait for them.
  ResLoader::loadRes<platform::TextAsset>(platform::physics::PhysicsLayers::kLayerFile, [](std::shared_ptr<platform::TextAsset> t) {
    if (!t)
      platform::log::warning(fmt::format("{} is missing: every physics layer meets every other",
                                         platform::physics::PhysicsLayers::kLayerFile));
    else
      platform::physics::PhysicsLayers::load(t->text());
  });
  CfgLoader::init([callback](bool ok) {
    // Nothing works without the tables: stop the start with the error.
    if (!ok) GameEntry::fail(fmt::format("the configuration document {} did not load", CfgLoader::kCfgPath));
    // Reported after fail, because the first failure is the one kept: the general message from
    // dispose then comes too late to replace it.
    callback(ok);
  });
}

void SceneSplash::addManagers(const std::vector<StartupSeams::ManagerRow>& rows, const char* step) {
  // The managers go on the persistent entry object, so they live on when this scene is disposed.
  auto* entry = Main::Inst ? Main::Inst->gameObject() : nullptr;
  if (!entry) {
    platform::log::error("start-up: no entry object for the managers");
    return;
  }
  if (rows.empty()) StartupSeams::missing(std::string("the managers of ") + step);
  for (const auto& row : rows) {
    // A row without a function and one whose function returns false are both reported as missing,
    // and the loop goes on with the next row.
    if (row.add && row.add(*entry))
      addedManagers.push_back(row.name);
    else
      StartupSeams::missing(row.name);
  }
}

void SceneSplash::initBaseModule(SuccessCallback callback) {
  addManagers(StartupSeams::baseModules, "initBaseModule");
  if (StartupSeams::setVersion)
    StartupSeams::setVersion();
  else
    StartupSeams::missing("mgrSdk.setVersion");
  waitFor(
      "the channel result", 0.05f,
      [] {
        if (StartupSeams::isChnResult) return StartupSeams::isChnResult();
        return true;  // no channel facade installed: nothing will answer
      },
      [callback] { callback(true); });
}

void SceneSplash::initManager(SuccessCallback callback) {
  addManagers(StartupSeams::managers, "initManager");
  callback(true);
}

void SceneSplash::initGameRes(SuccessCallback callback) {
  auto task = TaskManager::create();
  // Only callbacks point at the child task: the scene keeps it alive until it is done.
  resTask_ = task;
  for (const auto& p : resPackages()) task->addFguiPackage(p);
  task->setParent(curTask);
  task->setLoadingCallback(callback, nullptr);
  // Without the seam the guide counts as finished, and its package is not loaded.
  bool allFinished = StartupSeams::isAllGuideFinished ? StartupSeams::isAllGuideFinished() : true;
  if (!allFinished) task->addFguiPackage(kGuidePackage);
  // Started last, so that the guide package, when needed, loads as a fifth one with the four of
  // resPackages.
  task->loadAll();
}

void SceneSplash::enterPrivacyTip(SuccessCallback callback) { callback(true); }

void SceneSplash::onEnter(const std::any&) {
  // Tells dispose that the loading task got through; set first, before the rest of the entry runs.
  entered_ = true;
  if (StartupSeams::setDefaultClickSound)
    StartupSeams::setDefaultClickSound(kClickSound);
  else
    StartupSeams::missing("ExportViewTool's click sound");
  if (StartupSeams::initTips)
    StartupSeams::initTips();
  else
    StartupSeams::missing("ViewTipItem");
  platform::physics::Physics2D::setGravity({0, 0});
  // An atlas request for tag x loads x plus ".spriteatlas" from kAtlasFolder; a failed load is
  // answered too, with null.
  platform::SpriteAtlasRequests::setHandler([](const std::string& tag, platform::SpriteAtlasRequests::Answer answer) {
    ResLoader::loadRes<platform::SpriteAtlas>(std::string(kAtlasFolder) + tag + ".spriteatlas",
                                              [answer](std::shared_ptr<platform::SpriteAtlas> a) { answer(a); });
  });
  // Registered before the director sends "RES_LOAD_END", which the first loading screen answers.
  QFEventDispatcher::RegisterEvent(PanelLoading::WAIT_LOADING_CLOSE, this,
                                   [this](const std::any&) { onWaitLoadingClose(); });
}

void SceneSplash::onWaitLoadingClose() {
  Director::runScene<SceneMain, PanelWait>();
  if (StartupSeams::startAllLaterMsg) StartupSeams::startAllLaterMsg();
}

void SceneSplash::dispose() {
  // Disposal before onEnter means the task did not get through. The isDisposed test keeps a second
  // dispose from reporting again, and once entered, leaving for SceneMain is the normal end.
  if (!entered_ && !isDisposed()) GameEntry::fail("the start-up task failed");
  SceneBase::dispose();
}

void SceneSplash::resetForTests() {
  addedManagers.clear();
}
