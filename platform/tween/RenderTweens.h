// Tween shortcuts for drawn things: a sprite's colour and alpha, a camera's orthographic size.
// The component is the tween's target, so `kill(component)` stops it and it ends silently when
// the component is destroyed.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

Tween color(render::SpriteRenderer* r, const Color& end, float duration);
// The alpha alone; the tint stays.
Tween fade(render::SpriteRenderer* r, float endAlpha, float duration);
Tween orthoSize(render::Camera* camera, float end, float duration);

}  // namespace platform::tween
