// Internal to the scene module: the shared state of the scene and the operations the scene
// classes use on each other. Not for game code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace platform {

class SceneRuntime {
 public:
  // Registers the frame hooks and the reset hook on first use.
  static void ensure();

  static void addRoot(const std::shared_ptr<GameObject>& go);
  static void removeRoot(GameObject* go);
  static void registerForUpdates(const std::shared_ptr<Component>& c);

  // Calls a hook, logging what it throws.
  template <class F>
  static void callHook(Component* c, const char* hook, F&& f);

  // Effective activity of `go`'s subtree changed to `active`: awake / enable or disable hooks.
  static void propagateActive(GameObject* go, bool active);
  // onTransformParentChanged for the enabled components of `go`'s active subtree.
  static void notifyParentChanged(GameObject* go);
  static void markDeadSubtree(GameObject* go);
  static void runDestroyHooks(GameObject* go);
  static void runDestroyHooks(Component* c);
  // Takes `go` out of its parent or the root list.
  static void detach(GameObject* go);
  static void queueDestroy(std::shared_ptr<GameObject> go);
  static void queueDestroy(std::shared_ptr<Component> c);

  static RoutineHandle startRoutine(Component* owner, Routine routine);
  static void stopRoutine(int64_t id);
  static void stopRoutinesOf(const Component* owner);
  static bool routineDone(int64_t id);

  static std::vector<std::shared_ptr<GameObject>>& rootList();
  static std::string& sceneName();

  // The frame phases.
  static void runUpdates();
  static void runLateUpdates();
  static void runRoutines();
  static void runDeferredDestruction();
  static void reset();
  static void removeComponent(GameObject& go, Component* c);

  static void logHookError(Component* c, const char* hook, const char* what);
};

template <class F>
void SceneRuntime::callHook(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    logHookError(c, hook, e.what());
  } catch (...) {
    logHookError(c, hook, "unknown exception");
  }
}

}  // namespace platform
