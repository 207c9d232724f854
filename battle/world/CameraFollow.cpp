/*
 * Eases its object toward a pose computed afresh each frame from the target, and stands still
 * while there is none.
 */
#include "battle/world/CameraFollow.h"

#include "platform/scene/ComponentFields.h"
#include "platform/scene/GameObject.h"

void CameraFollow::lateUpdate(float) {
  auto* tgt = target.get();
  if (!tgt) return;
  auto* self = transform();
  const platform::Vector3 lastPos = self->position();
  const platform::Quaternion lastRot = self->rotation();
  // The old pose is read before this because the goal angles are applied for a moment, so that
  // forward() and rotation() below describe the goal view.
  self->setEulerAngles(euler);
  const platform::Vector3 t = tgt->position();
  platform::Vector3 pos = platform::Vector3{t.x, lockY ? 0.0f : t.y, t.z} - self->forward() * dis;
  pos = pos + self->rotation() * offset;
  const platform::Quaternion newRot = self->rotation();
  // With lerp at 0.5 a gap of 8 units shrinks to 4, then 2, per frame.
  self->setPosition(platform::Vector3::lerp(lastPos, pos, lerp));
  self->setRotation(platform::Quaternion::slerp(lastRot, newRot, lerp));
}

void CameraFollow::setFields(const nlohmann::ordered_json& fields) {
  platform::fields::read(fields, "offset", offset);
  platform::fields::read(fields, "euler", euler);
  platform::fields::read(fields, "dis", dis);
  platform::fields::read(fields, "lockY", lockY);
  platform::fields::read(fields, "lerp", lerp);
}
