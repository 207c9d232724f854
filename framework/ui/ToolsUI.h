// Interface helpers shared by screens: the stage centre, curved flight tweens, the one touch
// registration screens use (click, touch start, move and release as a QFTouchEventContext), a hit
// test, painting an object into a texture, direction angles and a breathing scale loop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/QFTouchEventContext.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GObject.h"

namespace platform {
class Texture2D;
namespace render {
class Camera;
}
}  // namespace platform

class ToolsUI {
 public:
  using PointSetter = std::function<void(const platform::Vector3&)>;

  // (root width / 2, root height / 2).
  static platform::Vector2 stageCenter();
  static platform::Vector2 getOffsetCenter(float offsetX, float offsetY);

  // A running tween that feeds `setter` with points along a quadratic curve from `from` to `to`
  // over `time` seconds; the control point lies radiusRate x distance away from the midpoint in
  // a random direction. The caller may set easing and callbacks on the answer.
  static platform::tween::Tween createBezier(float time, const platform::Vector3& from, const platform::Vector3& to,
                                             PointSetter setter, float radiusRate, int pathCount);
  static platform::tween::Tween createBezier(PointSetter setter, int pathCount, float time,
                                             const platform::Vector3& start, const platform::Vector3& control,
                                             const platform::Vector3& end);
  // The point at fraction t (clamped) of a polyline; (0, 0, 0) for an empty path.
  static platform::Vector3 lerpPath(const std::vector<platform::Vector3>& path, float t);

  // Replaces the node's click and touch listeners by one callback with a shared touch record.
  // A null or disposed node is ignored; once the node is disposed the callback is not called.
  static void registerTouch(platform::ui::GObject* node, QFTouchCallback callback);
  // Whether the global (screen pixel) point lies on the node's rectangle (its own scale not counted).
  static bool isContainGPosFgui(const platform::ui::GObject* node, float gx, float gy);

  // Paints the object into a new texture of its size times `scale` and answers it a frame later
  // (headless: a blank texture of that size). Null at once when there is no object.
  static void drawToTexture(platform::ui::GObject* obj, float scale,
                            std::function<void(std::shared_ptr<platform::Texture2D>)> callback);

  // --- World positions on the interface (through a battle camera).
  // The camera's screen point with y counted from the top (screen height - y), z kept;
  // (0, 0, 0) without a camera.
  static platform::Vector3 worldToUIScreenPoint(const platform::render::Camera* camera, const platform::Vector3& world);
  // Local point on UI layer 0 of a world position seen through the main camera.
  static platform::Vector3 worldToLocalPoint(const platform::Vector3& world);
  // Local point on `obj` (plus its pivot offset when the pivot is its anchor), z = 0; (0, 0, 0)
  // without an object or a main camera.
  static platform::Vector3 worldToLocalPoint(const platform::ui::GObject* obj, const platform::Vector3& world);

  // Degrees between the direction and +y, positive towards +x; 0 for a zero direction.
  static float worldDirToRotation(platform::Vector2 dir);

  // Scale small -> big -> small, each half `time` seconds long, `loop` times (-1 endless);
  // `callback` runs when the whole loop completes.
  static platform::tween::Sequence playBreathe(platform::ui::GObject* node, float smallScale, float bigScale,
                                               float time, int loop, std::function<void()> callback = nullptr);
};
