// The battle camera rig (the scene object "MainCamera"): eases toward the hero every frame, also
// while the battle is paused, and owns a full-screen mask sprite in front of the battle whose
// opacity the battle controller sets. The mask is fitted at creation to cover the view (the mask
// sprite is 5.12 units square).
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform::render {
class Camera;
class SpriteRenderer;
}  // namespace platform::render

class CameraController : public platform::Component {
 public:
  static constexpr const char* kMaskName = "mask";
  static constexpr float kMaskSpriteSize = 5.12f;

  // The view of the role followed (the hero); the rig stands still while it is gone.
  platform::Ptr<platform::GameObject> currentHero;
  // The first camera on the rig or below it.
  platform::Ptr<platform::render::Camera> cam;
  platform::Ptr<platform::render::SpriteRenderer> mask;
  float smoothTime = 0.2f;
  // The easing factor in use: each frame the rig closes this share of the distance.
  float t = 0.6f;
  float curMaskAlpha = 1;
  platform::Color maskColor{1, 1, 1, 1};

  // Snaps the rig onto the hero in one step.
  void resetPos();
  // Shows the mask at that opacity (hidden at 0 or below); an unchanged value does nothing.
  void setMaskAlpha(float value);

  void awake() override;
  void lateUpdate(float dt) override;
  // "smoothTime", "curMaskAlpha", "maskColor".
  void setFields(const nlohmann::ordered_json& fields) override;

 private:
  void follow();
};
