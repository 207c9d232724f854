// Easing curves of the tweening library: each maps a tween's progress in [0, 1] to the share of
// the change applied (0 at 0, 1 at 1; back and elastic overshoot in between).
#pragma once

namespace platform::tween {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Tweens use this unless told otherwise; sequences run their own timeline linearly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to [0, 1].
float evaluate(Ease ease, float t);

}  // namespace platform::tween
