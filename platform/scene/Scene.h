// The scene: its root objects, the per-frame work of scene objects (Update: starts then updates in
// creation order; Routines; LateUpdate; Destroy: deferred destruction) and scene replacement,
// which destroys every root that is not persistent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace platform {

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
};

}  // namespace platform
