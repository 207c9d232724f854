/*
 * Moves the camera rig towards the hero after each frame's updates and fades a mask sized to fill
 * the view.
 */
#include "battle/world/CameraController.h"

#include "framework/ui/ObjExtentions.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

void CameraController::awake() {
  cam = platform::Ptr<platform::render::Camera>::from(gameObject()->getComponentInChildren<platform::render::Camera>(true));
  t = smoothTime;
  auto* maskObject = ObjExtentions::FindChild(gameObject(), kMaskName);
  auto* c = cam.get();
  if (!maskObject || !c) return;
  // The world distance between two opposite screen corners is the visible size; divided by the
  // sprite's size it gives the scale, so an extent twice the sprite size means scale 2.
  const platform::Vector3 extent =
      c->screenToWorldPoint({static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height()), 0}) -
      c->screenToWorldPoint({0, 0, 0});
  maskObject->transform()->setLocalScale({extent.x / kMaskSpriteSize, extent.y / kMaskSpriteSize, 1});
  mask = platform::Ptr<platform::render::SpriteRenderer>::from(maskObject->getComponent<platform::render::SpriteRenderer>());
}

void CameraController::follow() {
  auto* hero = currentHero.get();
  if (!hero) return;
  auto* heroTransform = hero->transform();
  auto* rig = transform();
  // Covers the fraction t of the remaining distance per call, whatever the frame time: with t at
  // 0.1 a gap of 10 shrinks to 9, then 8.1.
  rig->setPosition(platform::Vector3::lerp(rig->position(), heroTransform->position(), t));
}

void CameraController::lateUpdate(float) { follow(); }

void CameraController::resetPos() {
  // A factor of 1 puts the rig right on the hero in one step; smoothing resumes afterwards.
  t = 1;
  follow();
  t = smoothTime;
}

void CameraController::setMaskAlpha(float value) {
  if (value == curMaskAlpha) return;
  if (auto* m = mask.get()) {
    // At alpha 0 the mask object is switched off rather than drawn fully transparent.
    m->gameObject()->setActive(value > 0);
    maskColor.a = value;
    m->setColor(maskColor);
  } else {
    maskColor.a = value;
  }
  curMaskAlpha = value;
}

void CameraController::setFields(const nlohmann::ordered_json& fields) {
  platform::fields::read(fields, "smoothTime", smoothTime);
  platform::fields::read(fields, "curMaskAlpha", curMaskAlpha);
  platform::fields::read(fields, "maskColor", maskColor);
}
