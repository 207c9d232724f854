// Tween shortcuts for scene transforms: move, rotate, scale, punch and shake. Each tween has the
// transform as its target, so `kill(transform)` stops it and it ends silently when the object is
// destroyed.
#pragma once

#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

enum class RotateMode {
  Fast,           // the shorter way to the end rotation
  FastBeyond360,  // the Euler angles run as given (a full turn and more)
  LocalAxisAdd,   // the angles are added on the object's own axes, on top of its start rotation
};

Tween move(Transform* t, const Vector3& end, float duration);
Tween moveX(Transform* t, float end, float duration);
Tween moveY(Transform* t, float end, float duration);
Tween localMove(Transform* t, const Vector3& end, float duration);
Tween localMoveX(Transform* t, float end, float duration);
Tween localMoveY(Transform* t, float end, float duration);

// Euler angles in degrees.
Tween rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween localRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);

// Local scale.
Tween scale(Transform* t, const Vector3& end, float duration);
Tween scale(Transform* t, float end, float duration);

// Local position, local scale and local Euler angles.
Tween punchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween punchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween punchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
Tween shakePosition(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween shakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween shakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween shakeScale(Transform* t, float duration, float strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// Kills every tween whose target is this object (a transform, a component, any engine object).
int kill(Object* target, bool complete = false);

}  // namespace platform::tween
