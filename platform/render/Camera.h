// An orthographic camera looking along +z at the x-y plane from its object's placement:
// `orthographicSize` is half the view's world height, the width follows the screen's aspect.
// Screen points are pixels from the lower left corner, with z the distance in front of the camera.
#pragma once

#include <memory>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace platform::render {

class RenderWorld;

struct Ray {
  Vector3 origin;
  Vector3 direction;
  Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras of the current scene, by depth (then enabling order).
  static std::vector<Camera*> allCameras();

  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float s) { orthographicSize_ = s; }
  // Cameras with a higher depth draw later (on top).
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  // Layers drawn (one bit per layer; all by default).
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int m) { cullingMask_ = m; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
  float nearClipPlane() const { return nearClipPlane_; }
  // Part of the screen it draws to, normalised (0, 0, 1, 1 = the whole screen).
  const Rect& rect() const { return rect_; }
  void setRect(const Rect& r) { rect_ = r; }

  // The shader of the radial blur: with its float "_Factor" above 0 the camera's image is blurred
  // toward the point ("_StartX", "_StartY"), 0..1 across the image from its lower left.
  static constexpr const char* kRadialBlurShader = "RadialBlur";
  // The material the camera's image goes to the screen through (null: as it is).
  const std::shared_ptr<Material>& imageEffect() const { return imageEffect_; }
  void setImageEffect(std::shared_ptr<Material> material) { imageEffect_ = std::move(material); }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // World size of the view: (2 x size x aspect, 2 x size).
  Vector2 viewSize() const;
  // The world rectangle the camera shows on the x-y plane.
  Rect worldRect() const;
  // Whether a world box meets the view.
  bool sees(const Rect& bounds) const;

  Vector3 worldToScreenPoint(const Vector3& world) const;
  Vector3 screenToWorldPoint(const Vector3& screen) const;
  Vector3 worldToViewportPoint(const Vector3& world) const;
  Vector3 viewportToWorldPoint(const Vector3& viewport) const;
  // From the screen point on the near plane, along the camera's forward axis.
  Ray screenPointToRay(const Vector3& screen) const;

  // "orthographicSize", "depth", "cullingMask", "backgroundColor", "rect" ([x, y, w, h]).
  void setFields(const nlohmann::ordered_json& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 public:
  ~Camera() override;

 private:
  friend class RenderWorld;
  struct State {
    int index = -1;
    int64_t order = 0;
    std::weak_ptr<RenderWorld> world;
  };
  Vector3 toView(const Vector3& world) const;
  Vector3 fromView(const Vector3& view) const;

  float orthographicSize_ = 5;
  float depth_ = 0;
  int cullingMask_ = -1;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1};
  float nearClipPlane_ = 0.3f;
  Rect rect_{0, 0, 1, 1};
  std::shared_ptr<Material> imageEffect_;
  NotCopied<State> state_;
};

}  // namespace platform::render
