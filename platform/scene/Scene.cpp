/*
 * Drives the scene through the frame from one shared state: the root objects, the components to
 * update, the started routines and the queues of things to destroy. ensure() hooks the passes into
 * the frame when the scene is first used. The passes walk snapshots or moved-out lists and check
 * entries again before calling them, because hooks may add, disable or destroy things meanwhile.
 * Destruction goes in steps: marked dead, queued, hooks run, then detached so the memory can go.
 * Loading a scene removes the roots that are not persistent but keeps the worlds.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/Snapshots.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneRuntime.h"

namespace platform {

namespace {

struct RoutineEntry {
  int64_t id = 0;
  std::weak_ptr<Component> owner;
  // Only compared, never followed, so it still identifies the owner when the weak pointer can no
  // longer be locked.
  const Component* ownerRaw = nullptr;
  Routine::Handle handle;
  bool running = false;
  bool finished = false;  // frame destroyed (or to be destroyed once it stops running)
};

struct SceneState {
  // Copies of the lists below and of objects' lists, taken before hooks that may change them run.
  // First, so they go last: hooks still run while the objects go at exit.
  Snapshots<std::weak_ptr<Component>> updating;
  Snapshots<std::shared_ptr<RoutineEntry>> resuming;
  Snapshots<std::shared_ptr<Component>> components;
  Snapshots<std::shared_ptr<GameObject>> children;
  std::vector<std::shared_ptr<GameObject>> roots;
  std::vector<std::weak_ptr<Component>> updateOrder;  // creation order
  std::vector<std::shared_ptr<GameObject>> pendingObjects;
  std::vector<std::shared_ptr<Component>> pendingComponents;
  std::vector<std::shared_ptr<RoutineEntry>> routines;
  int64_t nextRoutineId = 1;
  std::string sceneName;
  std::vector<std::pair<const void*, std::shared_ptr<SceneWorld>>> worlds;
  bool ready = false;
};

SceneState& state() {
  static SceneState s;
  return s;
}

// Ends a routine. A coroutine may not be destroyed while it is executing, so a running one is only
// marked and resume() frees it after it suspends.
void destroyFrame(RoutineEntry& e) {
  if (e.running) {
    e.finished = true;  // destroyed by the resumer once it suspends
    return;
  }
  if (e.handle) {
    auto h = e.handle;
    // Cleared before destroy(), since destructors of the routine's locals may come back here and
    // must not find the handle a second time.
    e.handle = {};
    h.destroy();
  }
  e.finished = true;
}

std::shared_ptr<RoutineEntry> findRoutine(int64_t id) {
  for (auto& e : state().routines)
    if (e->id == id) return e;
  return nullptr;
}

void resume(const std::shared_ptr<RoutineEntry>& e);

// Sets up what follows a suspension (end-of-frame waits hook into the frame's end).
void afterSuspend(const std::shared_ptr<RoutineEntry>& e) {
  if (e->finished || !e->handle) return;
  if (e->handle.done()) {
    destroyFrame(*e);
    return;
  }
  if (e->handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame) {
    // Weak, so the hook doesn't keep a stopped routine's entry; resume() also ignores one that is
    // finished but not yet swept.
    std::weak_ptr<RoutineEntry> w = e;
    Frame::atEndOfFrame([w] {
      if (auto e2 = w.lock()) resume(e2);
    });
  }
}

// The owner must be alive, attached and active in the hierarchy. Its own enabled flag is not
// looked at here, so that alone doesn't end the routine.
bool ownerUsable(const RoutineEntry& e) {
  auto o = e.owner.lock();
  return o && o->alive() && o->gameObject() && o->gameObject()->activeInHierarchy();
}

void resume(const std::shared_ptr<RoutineEntry>& e) {
  if (e->finished || !e->handle) return;
  if (!ownerUsable(*e)) {
    destroyFrame(*e);
    return;
  }
  e->handle.promise().wait = {};
  e->running = true;
  e->handle.resume();
  e->running = false;
  // The earlier destroyFrame could only set the mark. With running false again, this second call
  // really frees the coroutine.
  if (e->finished) {  // stopped from inside itself
    e->finished = false;
    destroyFrame(*e);
    return;
  }
  afterSuspend(e);
}

bool waitOver(RoutineEntry& e) {
  const RoutineWait& w = e.handle.promise().wait;
  // Holds for every kind of wait: a zero-second wait begun in frame 100 has already reached its
  // time, but 100 <= 100 keeps it waiting until frame 101.
  if (Time::frameCount() <= w.afterFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::Seconds:
      // The small margin absorbs rounding: with until at 2.5, a reading of 2.4999995 already ends
      // the wait.
      return Time::time() + 1e-6 >= w.until;
    case RoutineWait::Kind::Realtime:
      return Time::realtimeSinceStartup() + 1e-6 >= w.until;
    case RoutineWait::Kind::Until:
      // An empty predicate counts as met, so it waits one frame; calling it would throw.
      return !w.predicate || w.predicate();
    case RoutineWait::Kind::EndOfFrame:
      // Resumed by the hook set in afterSuspend, not by the Routines phase.
      return false;
  }
  return false;
}

}  // namespace

void SceneRuntime::runUpdates() {
  auto& s = state();
  // Drop components that are gone, and see whether any is still to start.
  size_t unstarted = 0;
  s.updateOrder.erase(std::remove_if(s.updateOrder.begin(), s.updateOrder.end(),
                                     [&unstarted](const std::weak_ptr<Component>& w) {
                                       auto c = w.lock();
                                       if (!c || !c->alive()) return true;
                                       if (!c->started_) ++unstarted;
                                       return false;
                                     }),
                      s.updateOrder.end());
  // Components added during this phase wait for the next frame.
  auto snapshot = s.updating.take(s.updateOrder);
  // A separate pass, so the components due to start have all had start() before the first update()
  // of this frame. One that is inactive or disabled stays unstarted and is tried again next frame.
  if (unstarted)
    for (auto& w : snapshot) {
      auto c = w.lock();
      if (c && c->isActiveAndEnabled() && !c->started_) {
        // Set before the call, so a start() that fails is not repeated.
        c->started_ = true;
        SceneRuntime::callHook(c.get(), "start", [&] { c->start(); });
      }
    }
  float dt = Time::deltaTime();
  for (auto& w : snapshot) {
    auto c = w.lock();
    // Checked again for each component, because a hook that ran earlier in this loop may have
    // disabled or destroyed it.
    if (c && c->started_ && c->isActiveAndEnabled())
      SceneRuntime::callHook(c.get(), "update", [&] { c->update(dt); });
  }
}

void SceneRuntime::runLateUpdates() {
  auto& s = state();
  auto snapshot = s.updating.take(s.updateOrder);
  float dt = Time::deltaTime();
  for (auto& w : snapshot) {
    auto c = w.lock();
    // A component added during this frame's updates may be in this newer snapshot; started_ keeps
    // it out until its start() has run.
    if (c && c->started_ && c->isActiveAndEnabled())
      SceneRuntime::callHook(c.get(), "lateUpdate", [&] { c->lateUpdate(dt); });
  }
}

void SceneRuntime::runRoutines() {
  auto& s = state();
  // A snapshot, because a resumed routine may start others and so grow the list. Those have
  // already run to their first wait.
  auto snapshot = s.resuming.take(s.routines);
  for (auto& e : snapshot) {
    if (e->finished || !e->handle) continue;
    if (!ownerUsable(*e)) {
      destroyFrame(*e);
      continue;
    }
    bool over = false;
    try {
      // The predicate is game code and may throw; that ends this routine only, and the others go
      // on.
      over = waitOver(*e);
    } catch (const std::exception& ex) {
      log::error(std::string("routine wait condition: ") + ex.what());
      destroyFrame(*e);
      continue;
    }
    if (over) resume(e);
  }
  // Entries are swept here, after the loop. Stopping a routine elsewhere only marks its entry, so
  // the list keeps its shape while others walk it.
  s.routines.erase(std::remove_if(s.routines.begin(), s.routines.end(),
                                  [](const std::shared_ptr<RoutineEntry>& e) { return e->finished; }),
                   s.routines.end());
}

void SceneRuntime::runDeferredDestruction() {
  auto& s = state();
  // Hooks may destroy more; a few passes finish chains, the rest waits for the next frame.
  for (int pass = 0; pass < 8; ++pass) {
    if (s.pendingObjects.empty() && s.pendingComponents.empty()) break;
    // Moved out so hooks can queue more without disturbing this loop. Something destroyed from an
    // onDestroy in the first pass is handled in the second.
    auto comps = std::move(s.pendingComponents);
    s.pendingComponents.clear();
    for (auto& c : comps) {
      SceneRuntime::runDestroyHooks(c.get());
      // After the hooks, so onDestroy can still reach its object and sibling components.
      if (GameObject* go = c->gameObject()) SceneRuntime::removeComponent(*go, c.get());
    }
    auto objs = std::move(s.pendingObjects);
    s.pendingObjects.clear();
    for (auto& go : objs) {
      SceneRuntime::runDestroyHooks(go.get());
      SceneRuntime::detach(go.get());
    }
  }
}

void SceneRuntime::reset() {
  auto& s = state();
  for (auto& e : s.routines) {
    e->running = false;
    destroyFrame(*e);
  }
  s.routines.clear();
  // Everything is marked dead before anything is freed, so handles between objects read as gone
  // whatever order the destructors run in.
  for (auto& r : s.roots) SceneRuntime::markDeadSubtree(r.get());
  // Freed from a local list, so destructors that look at the scene find it empty rather than half
  // cleared.
  auto roots = std::move(s.roots);
  s.roots.clear();
  s.pendingObjects.clear();
  s.pendingComponents.clear();
  s.updateOrder.clear();
  s.sceneName.clear();
  roots.clear();
  // Last: components let go of their worlds' resources as they go.
  auto worlds = std::move(s.worlds);
  s.worlds.clear();
  worlds.clear();
}

void SceneRuntime::ensure() {
  auto& s = state();
  if (s.ready) return;
  // Stays set through reset(), so the frame hooks are added only once.
  s.ready = true;
  Frame::addHook(FramePhase::Update, "scene update", runUpdates, HookPlace::SceneUpdates);
  Frame::addHook(FramePhase::Routines, "scene routines", runRoutines, HookPlace::SceneRoutines);
  Frame::addHook(FramePhase::LateUpdate, "scene late update", runLateUpdates, HookPlace::SceneLateUpdates);
  Frame::addHook(FramePhase::Destroy, "scene destroy", runDeferredDestruction, HookPlace::SceneDestruction);
  registerResetHook("scene", reset);
}

void SceneRuntime::addRoot(const std::shared_ptr<GameObject>& go) {
  ensure();
  state().roots.push_back(go);
}

void SceneRuntime::removeComponent(GameObject& go, Component* c) {
  auto& v = go.components_;
  v.erase(std::remove_if(v.begin(), v.end(), [c](const std::shared_ptr<Component>& x) { return x.get() == c; }),
          v.end());
}

void SceneRuntime::removeRoot(GameObject* go) {
  auto& r = state().roots;
  r.erase(std::remove_if(r.begin(), r.end(), [go](const std::shared_ptr<GameObject>& p) { return p.get() == go; }),
          r.end());
}

void SceneRuntime::registerForUpdates(const std::shared_ptr<Component>& c) {
  ensure();
  // Components left out here get neither start() nor update() from runUpdates.
  if (c->framePasses()) state().updateOrder.push_back(c);
}

void SceneRuntime::logHookError(Component* c, const char* hook, const char* what) {
  std::string owner = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
  log::error(fmt::format("{} of a component on '{}' failed: {}", hook, owner, what));
}

// Brings a subtree's hooks in line with a new effective state, components first, then children.
// enableCalled_ pairs the hooks: onDisable runs only after an onEnable, and neither runs twice in
// a row.
void SceneRuntime::propagateActive(GameObject* go, bool active) {
  if (!go) return;
  // Copies: hooks may add components or children.
  auto& s = state();
  auto comps = s.components.take(go->components_);
  for (auto& c : comps) {
    if (!c->alive()) continue;
    if (active) {
      // Awake waits for the first activation, so a component on an object that has never been
      // active has not had it.
      if (!c->awoken_) {
        c->awoken_ = true;
        callHook(c.get(), "awake", [&] { c->awake(); });
      }
      // Tested after awake, which may itself have destroyed or disabled the component or
      // deactivated the object.
      if (c->alive() && c->enabled_ && !c->enableCalled_ && go->activeInHierarchy()) {
        c->enableCalled_ = true;
        callHook(c.get(), "onEnable", [&] { c->onEnable(); });
      }
    } else {
      stopRoutinesOf(c.get());
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        callHook(c.get(), "onDisable", [&] { c->onDisable(); });
      }
    }
  }
  // Taken after the component hooks, so children they added are included. A child switched off
  // itself is skipped, as its effective state doesn't change.
  auto children = s.children.take(go->children_);
  for (auto& ch : children)
    if (ch->activeSelf_ && ch->alive()) propagateActive(ch.get(), active);
}

void SceneRuntime::notifyParentChanged(GameObject* go) {
  auto& s = state();
  auto comps = s.components.take(go->components_);
  for (auto& c : comps)
    if (c->alive() && c->enableCalled_)
      callHook(c.get(), "onTransformParentChanged", [&] { c->onTransformParentChanged(); });
  auto children = s.children.take(go->children_);
  for (auto& ch : children)
    if (ch->alive() && ch->activeSelf_) notifyParentChanged(ch.get());
}

// Only sets flags: no hook runs and nothing is freed, so handles to the whole subtree read as gone
// at once.
void SceneRuntime::markDeadSubtree(GameObject* go) {
  go->markDestroyed();
  go->pendingDestroy_ = true;
  for (auto& c : go->components_) {
    c->markDestroyed();
    c->pendingDestroy_ = true;
  }
  for (auto& ch : go->children_) markDeadSubtree(ch.get());
}

void SceneRuntime::runDestroyHooks(Component* c) {
  // A component may be queued by itself and again with its object; the flag keeps its hooks to one
  // run.
  if (c->destroyHooksRun_) return;
  c->destroyHooksRun_ = true;
  c->markDestroyed();
  stopRoutinesOf(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    callHook(c, "onDisable", [&] { c->onDisable(); });
  }
  // A component that never had awake gets no onDestroy either.
  if (c->awoken_) callHook(c, "onDestroy", [&] { c->onDestroy(); });
}

void SceneRuntime::runDestroyHooks(GameObject* go) {
  auto& s = state();
  auto comps = s.components.take(go->components_);
  for (auto& c : comps) runDestroyHooks(c.get());
  auto children = s.children.take(go->children_);
  for (auto& ch : children) runDestroyHooks(ch.get());
}

// Takes the object from its parent or from the root list. A second call does nothing, since both
// links are cleared by the first.
void SceneRuntime::detach(GameObject* go) {
  if (GameObject* p = go->parent_) {
    go->transform_->carryWatch(p, -go->transform_->watchTotal_);
    auto& ch = p->children_;
    // This may drop the last owning reference, so the caller must hold one: go is still used
    // below.
    ch.erase(std::remove_if(ch.begin(), ch.end(), [go](const std::shared_ptr<GameObject>& x) { return x.get() == go; }),
             ch.end());
    go->parent_ = nullptr;
    go->refreshActive();
  } else if (go->inScene_) {
    go->inScene_ = false;
    removeRoot(go);
  }
}

void SceneRuntime::queueDestroy(std::shared_ptr<GameObject> go) {
  ensure();
  state().pendingObjects.push_back(std::move(go));
}

void SceneRuntime::queueDestroy(std::shared_ptr<Component> c) {
  ensure();
  state().pendingComponents.push_back(std::move(c));
}

RoutineHandle SceneRuntime::startRoutine(Component* owner, Routine routine) {
  ensure();
  // From here the coroutine belongs to this function: each way out must destroy it or store it in
  // an entry.
  Routine::Handle h = routine.release();
  if (!h) return {};
  if (!owner || !owner->alive() || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    log::warning("startRoutine: the component is destroyed or its object is inactive; the routine does not run");
    h.destroy();
    return {};
  }
  auto e = std::make_shared<RoutineEntry>();
  e->id = state().nextRoutineId++;
  e->owner = std::static_pointer_cast<Component>(owner->shared_from_this());
  e->ownerRaw = owner;
  e->handle = h;
  // Listed before the first resume, so the routine can already be found and stopped while it runs
  // to its first wait.
  state().routines.push_back(e);
  RoutineHandle handle(e->id);
  resume(e);
  return handle;
}

void SceneRuntime::stopRoutine(int64_t id) {
  if (auto e = findRoutine(id)) destroyFrame(*e);
}

void SceneRuntime::stopRoutinesOf(const Component* owner) {
  for (auto& e : state().routines)
    if (e->ownerRaw == owner && !e->finished) destroyFrame(*e);
}

bool SceneRuntime::routineDone(int64_t id) {
  auto e = findRoutine(id);
  // Finished entries are swept from the list, so an id that isn't found counts as done.
  return !e || e->finished || !e->handle || e->handle.done();
}

std::vector<std::shared_ptr<GameObject>>& SceneRuntime::rootList() { return state().roots; }
std::string& SceneRuntime::sceneName() { return state().sceneName; }

// --- SceneManager ---

const std::string& SceneManager::activeSceneName() { return state().sceneName; }

void SceneManager::loadScene(const std::string& name, const std::function<void()>& build) {
  SceneRuntime::ensure();
  // A copy, because destroyImmediate takes roots out of the real list during the loop.
  auto roots = state().roots;
  for (auto& r : roots)
    if (!r->persistent()) GameObject::destroyImmediate(r.get());
  state().sceneName = name;
  auto worlds = state().worlds;
  // Worlds hear of the change after the old objects are gone and before build() makes new ones.
  for (auto& [key, w] : worlds) w->onSceneReplaced();
  if (build) build();
}

std::shared_ptr<SceneWorld> SceneManager::findWorld(const void* key) {
  for (auto& [k, w] : state().worlds)
    if (k == key) return w;
  return nullptr;
}

std::shared_ptr<SceneWorld> SceneManager::addWorld(const void* key, std::shared_ptr<SceneWorld> world) {
  SceneRuntime::ensure();
  // The key must not be in use yet: findWorld returns the first match, so a second world under it
  // would not be found.
  state().worlds.emplace_back(key, world);
  return world;
}

std::vector<GameObject*> SceneManager::roots() {
  std::vector<GameObject*> out;
  for (auto& r : state().roots)
    if (r->alive()) out.push_back(r.get());
  return out;
}

namespace {
// A destroyed object hides its whole subtree: a live root with two live children, one of them
// holding a destroyed child, counts 3.
int countLive(const GameObject* go) {
  if (!go->alive()) return 0;
  int n = 1;
  for (auto& ch : go->children()) n += countLive(ch.get());
  return n;
}
}  // namespace

int SceneManager::objectCount() {
  int n = 0;
  for (auto& r : state().roots) n += countLive(r.get());
  return n;
}

}  // namespace platform
