// One blinking marker of a monster path in the dead variant of tower defence. The battle
// controller keeps shown and spare markers and shows the points of a path one after another.
// A marker whose view asset is not loaded has no object: every call on it does nothing.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform {
class GameObject;
namespace render {
class SpriteRenderer;
}
}  // namespace platform
class Timer;

class WayPoint {
 public:
  static constexpr const char* kPrefab = "Assets/Game/res/prefab/map/WayPoint.prefab";
  static constexpr platform::Color startColor{0, 0.8f, 0, 1};
  static constexpr platform::Color endColor{0, 0.8f, 0, 0.2f};

  platform::Ptr<platform::GameObject> obj;
  platform::Ptr<platform::render::SpriteRenderer> spriteRender;
  // Fade to endColor in 0.3 s, hold 0.5 s, played back and forth for ever.
  platform::tween::Sequence tween;

  ~WayPoint();
  // Instantiates the marker from the cached view asset and builds its blinking, paused.
  void create();
  // Shown at `pos` at once; the blinking starts over from startColor `time` seconds later (a
  // timer of the marker's object, so it lapses when the object goes).
  void show(platform::Vector3 pos, float time);
  void hide();
  // The object is destroyed at once.
  void dispose();

 private:
  void stopDelay();
  std::shared_ptr<Timer> delay_;
};
