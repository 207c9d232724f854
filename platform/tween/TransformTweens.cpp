/*
 * Builds tweens on a Transform from a getter for the start value and a setter for each new value,
 * then makes the transform the tween's target. Values are written through the Transform setters,
 * so each one is stamped and can reach the write hook. A null transform gives an empty Tween
 * before any lambda captures it. Move and rotate work in world space; the local variants, scales,
 * punches and shakes use local values.
 */
#include "platform/tween/TransformTweens.h"

#include <memory>

namespace platform::tween {

namespace {
// The setters hold the raw transform: the tween's target check runs before every setter call,
// so a destroyed transform is never touched.
Tween targeted(Tween t, Transform* tr) {
  t.setTarget(Ptr<Object>::from(tr));
  return t;
}

Tween empty() { return Tween(); }

Tween rotateImpl(Transform* t, const Vector3& endEuler, float duration, RotateMode mode, bool local) {
  // Both lambdas capture by value because they outlive this call inside the tween. The world
  // setter converts against the parent's rotation on every call, so the tweened value stays a
  // world rotation even while the parent turns.
  auto get = [t, local] { return local ? t->localRotation() : t->rotation(); };
  auto set = [t, local](const Quaternion& q) { local ? t->setLocalRotation(q) : t->setRotation(q); };
  switch (mode) {
    // The end is only an orientation, so whole turns are lost: z = 450 is the same target as z =
    // 90.
    case RotateMode::Fast:
      return targeted(to<Quaternion>(get, set, Quaternion::euler(endEuler), duration), t);
    // Tweens the angles as plain numbers, so whole turns count: from z = 0 to z = 720 the object
    // spins twice. The numbers also set the direction: a start read as 350 with an end of 10 turns
    // back through 340 degrees instead of on through 20.
    case RotateMode::FastBeyond360:
      return targeted(to<Vector3>([get] { return get().eulerAngles(); },
                                  [set](const Vector3& e) { set(Quaternion::euler(e)); }, endEuler, duration),
                      t);
    case RotateMode::LocalAxisAdd: {
      // The getter runs once, when the tween starts: it keeps the start rotation for the setter.
      auto base = std::make_shared<Quaternion>();
      // The lambdas are separate objects, so the start rotation sits behind a shared pointer that
      // both hold. Multiplying the added angles on the right of it turns the object about its own
      // axes as they stood at the start.
      return targeted(to<Vector3>(
                          [get, base] {
                            *base = get();
                            // The tweened value is the added angle, so it starts at zero whatever
                            // the rotation is: an end of z = 90 on an object already at 30
                            // finishes at 120.
                            return Vector3{};
                          },
                          [set, base](const Vector3& e) { set(*base * Quaternion::euler(e)); }, endEuler, duration),
                      t);
    }
  }
  // Reached only for a mode that no case handles.
  return empty();
}
}  // namespace

// The setter converts to local space on every call, so the path stays fixed in the world even if
// the parent moves meanwhile.
Tween move(Transform* t, const Vector3& end, float duration) {
  if (!t) return empty();
  return targeted(to<Vector3>([t] { return t->position(); }, [t](const Vector3& v) { t->setPosition(v); }, end, duration), t);
}
Tween moveX(Transform* t, float end, float duration) {
  if (!t) return empty();
  return targeted(to<float>([t] { return t->position().x; },
                            [t](const float& x) {
                              // The position is read afresh on every call and only x is replaced,
                              // so moveX and moveY can run together: moveX to 5 and moveY to 3 end
                              // at (5, 3). A move() alongside would write all three axes and
                              // override both.
                              Vector3 p = t->position();
                              p.x = x;
                              t->setPosition(p);
                            },
                            end, duration),
                  t);
}
Tween moveY(Transform* t, float end, float duration) {
  if (!t) return empty();
  return targeted(to<float>([t] { return t->position().y; },
                            [t](const float& y) {
                              Vector3 p = t->position();
                              p.y = y;
                              t->setPosition(p);
                            },
                            end, duration),
                  t);
}
// The end is relative to the parent, so the object is carried along when the parent moves during
// the tween.
Tween localMove(Transform* t, const Vector3& end, float duration) {
  if (!t) return empty();
  return targeted(
      to<Vector3>([t] { return t->localPosition(); }, [t](const Vector3& v) { t->setLocalPosition(v); }, end, duration),
      t);
}
Tween localMoveX(Transform* t, float end, float duration) {
  if (!t) return empty();
  return targeted(to<float>([t] { return t->localPosition().x; },
                            [t](const float& x) {
                              // As in moveX, the other two local axes keep whatever value they
                              // have at this moment.
                              Vector3 p = t->localPosition();
                              p.x = x;
                              t->setLocalPosition(p);
                            },
                            end, duration),
                  t);
}
Tween localMoveY(Transform* t, float end, float duration) {
  if (!t) return empty();
  return targeted(to<float>([t] { return t->localPosition().y; },
                            [t](const float& y) {
                              Vector3 p = t->localPosition();
                              p.y = y;
                              t->setLocalPosition(p);
                            },
                            end, duration),
                  t);
}

Tween rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return t ? rotateImpl(t, endEuler, duration, mode, false) : empty();
}
Tween localRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  return t ? rotateImpl(t, endEuler, duration, mode, true) : empty();
}

// Tweens the local scale, so the size seen in the world still depends on the parents' scales.
Tween scale(Transform* t, const Vector3& end, float duration) {
  if (!t) return empty();
  return targeted(
      to<Vector3>([t] { return t->localScale(); }, [t](const Vector3& v) { t->setLocalScale(v); }, end, duration), t);
}
// Sets z as well as x and y: an end of 2 becomes (2, 2, 2). The overload it calls handles a null
// transform.
Tween scale(Transform* t, float end, float duration) { return scale(t, Vector3{end, end, end}, duration); }

// The setter writes the whole local position, so another tween writing it in the same frame is
// overridden, or overrides this one, depending on which runs last.
Tween punchPosition(Transform* t, const Vector3& p, float duration, int vibrato, float elasticity) {
  if (!t) return empty();
  return targeted(punch([t] { return t->localPosition(); }, [t](const Vector3& v) { t->setLocalPosition(v); }, p,
                        duration, vibrato, elasticity),
                  t);
}
Tween punchScale(Transform* t, const Vector3& p, float duration, int vibrato, float elasticity) {
  if (!t) return empty();
  return targeted(punch([t] { return t->localScale(); }, [t](const Vector3& v) { t->setLocalScale(v); }, p, duration,
                        vibrato, elasticity),
                  t);
}
// Works on Euler angles read back from the stored quaternion, so the values can differ from those
// last set while meaning the same rotation.
Tween punchRotation(Transform* t, const Vector3& p, float duration, int vibrato, float elasticity) {
  if (!t) return empty();
  return targeted(punch([t] { return t->localEulerAngles(); }, [t](const Vector3& v) { t->setLocalEulerAngles(v); },
                        p, duration, vibrato, elasticity),
                  t);
}

// One strength serves x and y only, so 0.5 becomes (0.5, 0.5, 0) and z has no strength; use the
// vector overload to shake depth.
Tween shakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  return shakePosition(t, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
Tween shakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
  if (!t) return empty();
  return targeted(shake([t] { return t->localPosition(); }, [t](const Vector3& v) { t->setLocalPosition(v); },
                        duration, strength, vibrato, randomness, snapping, fadeOut),
                  t);
}
Tween shakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                    bool fadeOut) {
  if (!t) return empty();
  // The false is the snapping argument, which rotation and scale shakes do not offer to callers.
  return targeted(shake([t] { return t->localEulerAngles(); }, [t](const Vector3& v) { t->setLocalEulerAngles(v); },
                        duration, strength, vibrato, randomness, false, fadeOut),
                  t);
}
// Unlike the single-number scale(), this leaves z with no strength.
Tween shakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return empty();
  return targeted(shake([t] { return t->localScale(); }, [t](const Vector3& v) { t->setLocalScale(v); }, duration,
                        Vector3{strength, strength, 0}, vibrato, randomness, false, fadeOut),
                  t);
}

// Wrapping the pointer selects the overload that takes a Ptr, so this does not call itself. The
// wrapper is built as in targeted(), which lets it match the target stored there; a null target
// returns 0 before any tween is looked up.
int kill(Object* target, bool complete) {
  if (!target) return 0;
  return kill(Ptr<Object>::from(target), complete);
}

}  // namespace platform::tween
