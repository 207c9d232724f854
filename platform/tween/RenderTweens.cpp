#include "platform/tween/RenderTweens.h"

namespace platform::tween {

namespace {
// As the transform tweens: the target check runs before every setter call, so the raw component
// in the setter is never touched after it is destroyed.
Tween targeted(Tween t, Object* target) {
  t.setTarget(Ptr<Object>::from(target));
  return t;
}
}  // namespace

Tween color(render::SpriteRenderer* r, const Color& end, float duration) {
  if (!r) return {};
  return targeted(to<Color>([r] { return r->color(); }, [r](const Color& c) { r->setColor(c); }, end, duration), r);
}

Tween fade(render::SpriteRenderer* r, float endAlpha, float duration) {
  if (!r) return {};
  return targeted(toAlpha([r] { return r->color(); }, [r](const Color& c) { r->setColor(c); }, endAlpha, duration), r);
}

Tween orthoSize(render::Camera* camera, float end, float duration) {
  if (!camera) return {};
  return targeted(to<float>([camera] { return camera->orthographicSize(); },
                            [camera](const float& s) { camera->setOrthographicSize(s); }, end, duration),
                  camera);
}

}  // namespace platform::tween
