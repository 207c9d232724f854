// The one service through which every scene change and every screen passes: it runs a scene
// behind a loading screen, owns the seven full-screen layers with one stack of screens each,
// remembers the open screen of each type, hands the focus to the top screen of a layer, hides
// what a full-screen screen covers and routes wait reasons to the single wait screen.
//
// Sections: scenes; opening and finding screens; stacks, focus and visibility; wait; maintenance.
#pragma once

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/app/SceneBase.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/PanelBase.h"
#include "platform/core/Log.h"

class Director {
 public:
  static constexpr int kLayerCount = 7;
  static constexpr const char* kWaitOpenPanel = "open_panel";
  static constexpr const char* kMsgOpenPanel = "MSG_OPEN_PANEL";

  // ---- scenes
  static void init();
  static void initScene();
  static bool isSceneOpening() { return s()._isSceneOpening; }
  static int sceneOpenId() { return s()._sceneOpenId; }
  static SceneBase* runningScene() { return s().runningScene.get(); }

  template <class T, class LoadingClass>
  static void runScene(std::any param = {}) {
    platform::log::info("mgrScene startRun.");
    if (s()._isSceneOpening) {
      platform::log::error("mgr scene is busy");
      return;
    }
    s()._isSceneOpening = true;
    initScene();
    s()._sceneOpenId += 1;
    openPanel<LoadingClass>(std::any(s()._sceneOpenId), [param](bool) { startLoading<T>(param); });
  }

  template <class T>
  static void runScene(std::any param = {}) {
    platform::log::info("mgrScene startRun.");
    if (s()._isSceneOpening) {
      platform::log::error("mgr scene is busy");
      return;
    }
    s()._isSceneOpening = true;
    initScene();
    startLoading<T>(param);
  }

  template <class T>
  static void startLoading(std::any param) {
    startLoadingWith([] { return std::static_pointer_cast<SceneBase>(std::make_shared<T>()); }, std::move(param));
  }
  static void onTaskProgress(float progress);
  static void onTaskComplete(bool suc);

  // ---- opening and finding screens
  template <class T>
  static std::shared_ptr<T> openPanel(SuccessCallback callback = nullptr) {
    return openPanel<T>(std::any(), std::move(callback));
  }
  template <class T>
  static std::shared_ptr<T> openPanel(std::any context, SuccessCallback callback) {
    auto panel = std::make_shared<T>();
    panel->setContext(std::move(context));
    auto& opened = s().openedPanel;
    if (!opened.count(typeid(T))) opened[typeid(T)] = panel;
    std::string url = panel->getSourceName();
    QFEventDispatcher::DispatchEventImm(kMsgOpenPanel, url);
    panel->setName(url);
    openPanelInstance<T>(panel, std::move(callback));
    return panel;
  }
  template <class T>
  static void openPanelInstance(const std::shared_ptr<T>& panel, SuccessCallback callback) {
    std::string url = panel->getSourceName();
    panel->create([callback = std::move(callback), url](bool r) {
      if (callback) callback(r);
      platform::log::info(fmt::format("打开:{} {}", url, r ? "True" : "False"));
    });
  }
  template <class T>
  static std::shared_ptr<T> openPanelWithSingleton(std::any context, SuccessCallback callback) {
    auto it = s().openedPanel.find(typeid(T));
    if (it != s().openedPanel.end()) {
      if (auto p = std::dynamic_pointer_cast<T>(it->second.lock())) {
        if (callback) callback(true);
        p->setContext(std::move(context));
        p->setTop();
        return p;
      }
    }
    return openPanel<T>(std::move(context), std::move(callback));
  }
  template <class T>
  static std::shared_ptr<T> openPanelByWait(std::any context, SuccessCallback callback) {
    showWait(kWaitOpenPanel);
    return openPanel<T>(std::move(context), [callback = std::move(callback)](bool r) {
      hideWait(kWaitOpenPanel);
      if (callback) callback(r);
    });
  }
  template <class PanelClass, class LoadClass>
  static void openPanelWithLoading(std::shared_ptr<TaskManager> taskMgr, SuccessCallback callback) {
    int loadId = drawLoadId();
    openPanel<LoadClass>(std::any(loadId), [taskMgr, callback, loadId](bool) {
      auto next = [callback, loadId](bool) {
        openPanel<PanelClass>([callback, loadId](bool r) {
          QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, loadId);
          if (callback) callback(r);
        });
      };
      if (!taskMgr) {
        next(true);
        return;
      }
      taskMgr->setLoadingCallback(next, [](float p) { QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, p); });
      taskMgr->loadAll();
    });
  }

  template <class T>
  static bool isOpened() {
    auto it = s().openedPanel.find(typeid(T));
    return it != s().openedPanel.end() && !it->second.expired();
  }
  template <class T>
  static bool isOpening(int layer = -1) {
    return findPanel<T>(layer) != nullptr;
  }
  template <class T>
  static std::shared_ptr<T> findPanel(int layer = -1) {
    for (int i = 0; i < kLayerCount; ++i) {
      if (layer != -1 && i != layer) continue;
      for (auto& p : s().view_stack[i])
        if (auto t = std::dynamic_pointer_cast<T>(p)) return t;
    }
    return nullptr;
  }
  static std::shared_ptr<PanelBase> findPanelByName(const std::string& panelName);
  static platform::ui::GComponent* getLayer(int layer);
  static platform::ui::GComponent* getDialogLayer() { return getLayer(PANEL_LAYER::UI); }

  // ---- stacks, focus and visibility (PanelBase calls these)
  static void addPanel(const std::shared_ptr<PanelBase>& panel);
  static void pushStack(const std::shared_ptr<PanelBase>& panel, int layer);
  static std::shared_ptr<PanelBase> peekStack(int layer, int fromIdx = -1);
  static void __updatePanelVisibleByLayer(int layer);
  static void setPanelToTop(PanelBase* panel);
  static void setPanelToBottom(PanelBase* panel);
  // Takes a screen off its layer and disposes it, with the focus hand-over. A screen that never
  // finished building is handled the same way when it is still in its stack.
  static void closePanel(PanelBase* panel);
  template <class T>
  static void closePanel() {
    closePanel(findPanel<T>(-1).get());
  }
  static int removeAndDispose(PanelBase* panel);
  // Takes a screen whose build failed off its stack, its layer and the open-screen map, with the
  // focus hand-over, without disposing it: it may be built again.
  static void dropFailed(PanelBase* panel);
  // Read access for tests and tools: the stack of a layer, bottom first.
  static const std::vector<std::shared_ptr<PanelBase>>& stack(int layer);
  static bool inStack(const PanelBase* panel);

  // ---- wait indicator
  static void showWait(const std::string& router);
  static void hideWait(const std::string& router);
  static const std::set<std::string>& waitRouters() { return s().waitRouters; }
  // The wait screen type's opener and finder; set by the framework screens at start-up.
  struct WaitScreen {
    std::function<void()> openSingleton;
    std::function<PanelBase*()> find;
  };
  static void setWaitScreen(WaitScreen w) { s().waitScreen = std::move(w); }
  template <class W>
  static void useWaitScreen() {
    setWaitScreen({[] { openPanelWithSingleton<W>(std::any(), nullptr); }, [] { return findPanel<W>(-1).get(); }});
  }

  // ---- maintenance
  static void closeTop(int layer = -1);
  static void closeLayer(int layer = -1);
  static void disposeAllPanel();
  static void debugPanels();

  static void resetForTests();

 private:
  struct State {
    bool _isSceneOpening = false;
    int _sceneOpenId = 0;
    std::shared_ptr<SceneBase> runningScene;
    std::shared_ptr<SceneBase> nextScene;
    std::any nextSceneparams;
    std::vector<std::shared_ptr<platform::ui::GComponent>> layers2D;
    std::array<std::vector<std::shared_ptr<PanelBase>>, kLayerCount> view_stack;
    std::map<std::type_index, std::weak_ptr<PanelBase>> openedPanel;
    std::set<std::string> waitRouters;
    WaitScreen waitScreen;
  };
  static State& s();
  static void init2DLayer();
  static int drawLoadId();
  static void startLoadingWith(const std::function<std::shared_ptr<SceneBase>()>& make, std::any param);
};
