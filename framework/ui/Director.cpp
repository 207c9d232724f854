/*
 * Keeps the director's whole state in one static object and moves scenes and screens through it. A
 * scene run goes from startLoadingWith, which drops the old scene and starts the load, to
 * onTaskComplete, which enters the new scene or abandons the run; _isSceneOpening stays set in
 * between, so runScene refuses a second run. In each layer's stack the last element is the top
 * screen. Opening, reordering and closing change the stack first and then settle visibility and
 * focus from it, while wait reasons are kept apart in a set.
 */
#include "framework/ui/Director.h"

#include <algorithm>

#include "framework/core/QFMath.h"
#include "platform/core/Frame.h"
#include "platform/ui/GRoot.h"

using namespace platform::ui;

namespace {
const int kResetHook = platform::registerResetHook("Director", [] { Director::resetForTests(); });
}

// Built on the first call, so code that runs during static initialization already finds a
// constructed state.
Director::State& Director::s() {
  static State st;
  return st;
}

// ---- scenes

void Director::init() {
  initScene();
  platform::log::info("Director.onLoad");
}

void Director::initScene() { init2DLayer(); }

// Does nothing once the layers exist, so runScene and getLayer can both call it first. Z falls by
// 500 per layer, from 1000 for layer 0 to -2000 for layer 6.
void Director::init2DLayer() {
  if (!s().layers2D.empty()) return;
  for (int i = 0; i < kLayerCount; ++i) {
    auto layer = std::make_shared<GComponent>();
    layer->setName("Layer" + std::to_string(i));
    layer->setSize(GRoot::inst()->width(), GRoot::inst()->height());
    layer->setZ(1000.0f - 500.0f * i);
    // a layer with no screen must not swallow touches meant for the layers below
    layer->setOpaque(false);
    GRoot::inst()->addChild(layer);
    s().layers2D.push_back(layer);
  }
}

// The old scene is exited, disposed and released before make() constructs the next one, so the
// director never holds both as running scenes. If make() throws, no scene is running afterwards.
void Director::startLoadingWith(const std::function<std::shared_ptr<SceneBase>()>& make, std::any param) {
  QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_START, std::string("开始加载"));
  if (auto running = s().runningScene) {
    running->onExit();
    running->dispose();
    s().runningScene.reset();
  }
  std::shared_ptr<SceneBase> scene;
  try {
    scene = make();
  } catch (const std::exception& e) {
    platform::log::error(std::string("mgrScene.runScene:") + e.what());
    // the run is over: later runs must not be refused
    s()._isSceneOpening = false;
    return;
  }
  s().nextScene = scene;
  s().nextSceneparams = std::move(param);
  std::shared_ptr<TaskManager> task = scene->getTaskManager();
  // A scene without a task manager has nothing to load and is entered within this call.
  if (!task) {
    onTaskComplete(true);
    return;
  }
  // The callbacks are set before loadAll(), so a load that completes at once still reaches
  // onTaskComplete.
  task->setLoadingCallback([](bool suc) { onTaskComplete(suc); }, [](float p) { onTaskProgress(p); });
  task->loadAll();
  platform::log::info("mgrScene 开始加载.");
}

void Director::onTaskProgress(float progress) {
  QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_PROGRESS, progress);
}

void Director::onTaskComplete(bool suc) {
  platform::log::info(std::string("mgrScene 加载完成.") + (suc ? "True" : "False"));
  if (!suc) {
    platform::log::error("mgrSceen.onResComplete error.");
    // The scene is not entered; the run ends so that a later run is accepted.
    if (auto next = std::move(s().nextScene)) next->dispose();
    s().nextScene.reset();
    s().nextSceneparams.reset();
    s()._isSceneOpening = false;
    return;
  }
  s().runningScene = std::move(s().nextScene);
  s().nextScene.reset();
  std::any param = std::move(s().nextSceneparams);
  s().nextSceneparams.reset();
  // The id is read and the busy flag cleared before onEnter, because onEnter may itself start
  // another run. That run is then accepted, and RES_LOAD_END below still carries the id of this
  // one.
  int openId = s()._sceneOpenId;
  s()._isSceneOpening = false;
  if (auto scene = s().runningScene) scene->onEnter(param);
  QFEventDispatcher::DispatchEventImm(BASE_MSG::RES_LOAD_END, openId);
}

// openPanelWithLoading gives this id to its loading screen as context and sends it again with
// RES_LOAD_END, so the end can be matched to its load.
int Director::drawLoadId() { return QFMath::random(10000, 99999); }

// ---- finding

std::shared_ptr<PanelBase> Director::findPanelByName(const std::string& panelName) {
  for (auto& st : s().view_stack)
    for (auto& p : st) {
      std::string url = p->getSourceName();
      auto slash = url.rfind('/');
      // Only the part after the last slash is compared: a source name ending in "/Tip" is found as
      // "Tip". A name without a slash is compared whole.
      if ((slash == std::string::npos ? url : url.substr(slash + 1)) == panelName) return p;
    }
  return nullptr;
}

GComponent* Director::getLayer(int layer) {
  init2DLayer();
  if (layer < 0 || layer >= static_cast<int>(s().layers2D.size()))
    throw std::out_of_range("Director.getLayer: no layer " + std::to_string(layer));
  return s().layers2D[layer].get();
}

// ---- stacks

const std::vector<std::shared_ptr<PanelBase>>& Director::stack(int layer) { return s().view_stack.at(layer); }

bool Director::inStack(const PanelBase* panel) {
  for (auto& st : s().view_stack)
    for (auto& p : st)
      if (p.get() == panel) return true;
  return false;
}

void Director::pushStack(const std::shared_ptr<PanelBase>& panel, int layer) { s().view_stack.at(layer).push_back(panel); }

// -1 asks for the top screen. An index of 0 or more starts there, or at the top if it is too
// large, and walks down: with three screens, 5 starts at index 2. Lower values and an empty stack
// give null.
std::shared_ptr<PanelBase> Director::peekStack(int layer, int fromIdx) {
  auto& st = s().view_stack.at(layer);
  if (fromIdx == -1) return st.empty() ? nullptr : st.back();
  if (fromIdx < -1) return nullptr;
  for (int i = std::min(fromIdx, static_cast<int>(st.size()) - 1); i >= 0; --i)
    if (st[i]) return st[i];
  return nullptr;
}

void Director::addPanel(const std::shared_ptr<PanelBase>& panel) {
  int layer = panel->panelLayer;
  auto prevTop = peekStack(layer, -1);
  pushStack(panel, layer);
  getLayer(layer)->addChild(panel);
  // A first screen in a layer covers nothing, so visibility is recomputed only when there was a
  // screen below. The old top loses the focus before the new one gets it.
  if (prevTop) {
    __updatePanelVisibleByLayer(layer);
    prevTop->onFocus(false);
  }
  panel->onFocus(true);
}

// Walks from the top down and shows screens up to and including the first FULL one; below it only
// SPECIAL screens stay shown. For a stack of FULL, SPECIAL, FULL from the bottom, the upper two
// are shown and the lowest is hidden.
void Director::__updatePanelVisibleByLayer(int layer) {
  // copy: show and hide are virtual and may reach back into the director
  auto st = s().view_stack.at(layer);
  bool fullPassed = false;
  for (auto it = st.rbegin(); it != st.rend(); ++it) {
    PanelBase* p = it->get();
    if (fullPassed && p->panelStyle != PANEL_STYLE::SPECIAL) {
      p->hide();
    } else {
      p->show();
      if (p->panelStyle == PANEL_STYLE::FULL) fullPassed = true;
    }
  }
}

void Director::setPanelToTop(PanelBase* panel) {
  int layer = panel->panelLayer;
  auto& st = s().view_stack.at(layer);
  if (auto top = peekStack(layer, -1)) top->onFocus(false);
  auto it = std::find_if(st.begin(), st.end(), [&](auto& p) { return p.get() == panel; });
  if (it == st.end()) return;
  // The copy is taken before the erase, which destroys the stack's own reference and makes the
  // iterator invalid.
  auto keep = *it;
  st.erase(it);
  st.push_back(keep);
  keep->onFocus(true);
  __updatePanelVisibleByLayer(layer);
}

void Director::setPanelToBottom(PanelBase* panel) {
  int layer = panel->panelLayer;
  auto& st = s().view_stack.at(layer);
  if (panel->focused()) panel->onFocus(false);
  auto it = std::find_if(st.begin(), st.end(), [&](auto& p) { return p.get() == panel; });
  if (it == st.end()) return;
  auto keep = *it;
  st.erase(it);
  st.insert(st.begin(), keep);
  // A screen that was alone in its layer is still the top one after the move, so it gets back the
  // focus it lost above.
  if (auto top = peekStack(layer, -1); top && !top->focused()) top->onFocus(true);
  __updatePanelVisibleByLayer(layer);
}

void Director::closePanel(PanelBase* panel) {
  if (!panel) return;
  // An unbuilt screen still in its stack leaves it the same way (else it would linger there).
  if (!panel->isLoaded() && !inStack(panel)) return;
  // The stack may hold the last reference; this one keeps the screen alive until the hand-over is
  // done.
  auto keep = panel->self();
  int layer = panel->panelLayer;
  if (panel->isFocus) panel->onFocus(false);
  int idx = removeAndDispose(panel);
  // At 0 there is no screen below, and at -1 the screen was not in the stack. Leaving here also
  // keeps idx - 1 from becoming -1, which peekStack reads as the top.
  if (idx == 0 || idx == -1) return;
  auto below = peekStack(layer, idx - 1);
  if (!below) return;
  __updatePanelVisibleByLayer(layer);
  // The focus moves only if the closed screen was the top one. Closing index 1 of three leaves the
  // old index 2 above below, and that screen keeps its focus.
  if (below == peekStack(layer, -1)) below->onFocus(true);
}

// Returns the index the screen had before removal, or -1 if it was not found; the screen is
// disposed in both cases.
int Director::removeAndDispose(PanelBase* panel) {
  if (!panel) return -1;
  auto keep = panel->self();
  int layer = panel->panelLayer;
  int found = -1;
  if (layer >= 0 && layer < kLayerCount) {
    auto& st = s().view_stack[layer];
    for (int i = 0; i < static_cast<int>(st.size()); ++i)
      if (st[i].get() == panel) {
        found = i;
        st.erase(st.begin() + i);
        break;
      }
  }
  if (found < 0)
    platform::log::error(fmt::format("can't remove panel:{} in layer:{}", panel->getSourceName(), layer));
  panel->Dispose();
  s().openedPanel.erase(typeid(*panel));
  return found;
}

void Director::dropFailed(PanelBase* panel) {
  if (!panel) return;
  auto keep = panel->self();
  int layer = panel->panelLayer;
  if (panel->isFocus) panel->onFocus(false);
  bool found = false;
  if (layer >= 0 && layer < kLayerCount) {
    auto& st = s().view_stack[layer];
    auto it = std::find_if(st.begin(), st.end(), [&](auto& p) { return p.get() == panel; });
    if (it != st.end()) {
      st.erase(it);
      found = true;
    }
  }
  auto opened = s().openedPanel.find(typeid(*panel));
  // The map holds one entry per type, which may belong to another instance, so it is erased only
  // if it points to this screen.
  if (opened != s().openedPanel.end() && opened->second.lock().get() == panel) s().openedPanel.erase(opened);
  panel->removeFromParent();
  if (!found) return;
  // Screens that the failed one covered are shown again before the new top gets the focus.
  __updatePanelVisibleByLayer(layer);
  if (auto top = peekStack(layer, -1); top && !top->isFocus) top->onFocus(true);
}

// ---- wait

void Director::showWait(const std::string& router) {
  // A reason counts once, however often it is shown, so a single hideWait clears it.
  if (s().waitRouters.count(router)) return;
  s().waitRouters.insert(router);
  if (s().waitScreen.openSingleton) s().waitScreen.openSingleton();
}

void Director::hideWait(const std::string& router) {
  if (!s().waitRouters.erase(router)) return;
  // The wait screen stays while another reason is open: after showing "a" and "b", hiding "a"
  // changes nothing on screen and hiding "b" closes it.
  if (!s().waitRouters.empty()) return;
  if (s().waitScreen.find)
    if (PanelBase* w = s().waitScreen.find()) w->close(false);
}

// ---- maintenance

void Director::closeTop(int layer) {
  for (int i = kLayerCount - 1; i >= 0; --i) {
    if (layer != -1 && i != layer) continue;
    // Works on a copy, since close() can change the stack; the first visible screen from the
    // highest layer down is closed and the search ends.
    auto st = s().view_stack[i];
    for (auto it = st.rbegin(); it != st.rend(); ++it)
      if ((*it)->visible()) {
        platform::log::info("close top:" + (*it)->getSourceName());
        (*it)->close(false);
        return;
      }
  }
}

void Director::closeLayer(int layer) {
  for (int i = kLayerCount - 1; i >= 0; --i) {
    if (layer != -1 && i != layer) continue;
    auto& st = s().view_stack[i];
    for (int j = static_cast<int>(st.size()) - 1; j >= 0; --j) {
      // One close() may remove several screens from this live stack, so the index is checked again
      // on each pass.
      if (j >= static_cast<int>(st.size())) continue;
      auto p = st[j];
      if (p->visible()) p->close(false);
    }
  }
}

void Director::disposeAllPanel() {
  for (auto& st : s().view_stack) {
    // The stack is emptied before any Dispose, so a call back into the director from there does
    // not meet screens being torn down.
    auto copy = std::move(st);
    st.clear();
    for (auto& p : copy) p->Dispose();
  }
  s().openedPanel.clear();
}

void Director::debugPanels() {
  platform::log::info("------ debug panels start ------");
  for (int i = 0; i < kLayerCount; ++i)
    for (auto& p : s().view_stack[i])
      platform::log::info(
          fmt::format("layer:[{}]  name:[{}] visible:[{}]", i, p->getSourceName(), p->visible() ? "True" : "False"));
  platform::log::info("------ debug panels end ------");
}

void Director::resetForTests() {
  // Screens go before the layers that hold them as children.
  disposeAllPanel();
  auto& st = s();
  for (auto& l : st.layers2D) l->dispose();
  st.layers2D.clear();
  if (st.runningScene) st.runningScene->dispose();
  if (st.nextScene) st.nextScene->dispose();
  st.runningScene.reset();
  st.nextScene.reset();
  st.nextSceneparams.reset();
  st._isSceneOpening = false;
  st._sceneOpenId = 0;
  st.waitRouters.clear();
  st.waitScreen = {};
}
