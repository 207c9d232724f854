// The drawing state of the current scene (a SceneWorld): its enabled renderers and cameras and
// its render settings (sky box and fog). In the frame's Draw phase it works out what each camera
// sees, hands that to the backend and tells objects whose renderers became visible or invisible.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Snapshots.h"
#include "platform/scene/Scene.h"

namespace platform::render {

class Camera;
class Renderer;

// Sky box and fog of a scene; back to none when the scene is replaced.
struct RenderSettings {
  std::shared_ptr<Material> skybox;  // null: no sky box
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  // The current scene's settings.
  static RenderSettings& current();
};

class RenderWorld : public SceneWorld, public std::enable_shared_from_this<RenderWorld> {
 public:
  RenderWorld();
  ~RenderWorld() override;

  // The current scene's world, made on first use.
  static std::shared_ptr<RenderWorld> current();
  // The Draw phase's work: the current world (when there is one) through the current backend.
  static void drawFrame();
  // Registers drawFrame in the Draw phase (once; later calls do nothing).
  static void installFrameHook();

  const RenderSettings& settings() const { return settings_; }
  RenderSettings& settings() { return settings_; }
  int rendererCount() const { return static_cast<int>(renderers_.size()); }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void onSceneReplaced() override;

 private:
  friend class Renderer;
  friend class Camera;
  void add(Renderer* r);
  // `tell`: a visible renderer reports invisible at the next Draw phase (not from a destructor).
  void remove(Renderer* r, bool tell);
  void add(Camera* c);
  void remove(Camera* c);
  void draw();
  void deliverVisibility();

  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;  // sorted by depth when drawn
  std::vector<const Renderer*> scratch_;
  std::vector<char> seen_;  // per renderer, this frame
  struct Change {
    std::shared_ptr<Renderer> renderer;
    bool visible;
  };
  std::vector<Change> changed_;  // visibility changes to tell, in order
  Snapshots<std::shared_ptr<Component>> told_;  // an object's components while they are told
  int64_t nextOrder_ = 0;
  RenderSettings settings_;
};

}  // namespace platform::render
