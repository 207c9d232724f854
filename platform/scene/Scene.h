// The scene: its root objects, the per-frame work of scene objects (Update: starts then updates in
// creation order; Routines; LateUpdate; Destroy: deferred destruction), scene replacement, which
// destroys every root that is not persistent, and the scene's worlds (the physics world, the
// drawing lists), which live with the scene rather than in statics of their modules.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace platform {

// State that belongs to the current scene, kept by the scene and reached through
// SceneManager::world<T>(). It is made on first use, told when the scene is replaced (after
// every non-persistent object is gone) and dropped with the scene state (resetAllForTests), after
// the objects.
class SceneWorld {
 public:
  virtual ~SceneWorld() = default;
  virtual void onSceneReplaced() {}
};

class SceneManager {
 public:
  // Name of the scene loaded last ("" at start).
  static const std::string& activeSceneName();
  // Destroys (at once, with their hooks) every non-persistent root, names the new scene and runs
  // `build` to fill it (a scene asset's loader, or the game's own code).
  static void loadScene(const std::string& name, const std::function<void()>& build = {});
  // Root objects in creation order, live ones only.
  static std::vector<GameObject*> roots();
  // Number of live objects in the scene (all depths), for tests and the developer panel.
  static int objectCount();

  // The scene's world of type T (derived from SceneWorld, default-constructible), made on first use.
  template <class T>
  static std::shared_ptr<T> world() {
    auto w = findWorld(worldKey<T>());
    if (!w) w = addWorld(worldKey<T>(), std::make_shared<T>());
    return std::static_pointer_cast<T>(w);
  }
  // Null when the scene has not made one.
  template <class T>
  static std::shared_ptr<T> findWorld() {
    return std::static_pointer_cast<T>(findWorld(worldKey<T>()));
  }

 private:
  template <class T>
  static const void* worldKey() {
    static const char key = 0;
    return &key;
  }
  static std::shared_ptr<SceneWorld> findWorld(const void* key);
  static std::shared_ptr<SceneWorld> addWorld(const void* key, std::shared_ptr<SceneWorld> world);
};

}  // namespace platform
