// A 1 x 1 interface object holding one centred picture loader: icons that burst out and fly along
// a curve to a target. Reused through the shared pool under "IconAnim".
#pragma once

#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"

class IconAnim : public platform::ui::GComponent {
 public:
  static constexpr const char* kPoolKey = "IconAnim";

  IconAnim();
  platform::ui::GLoader* loader();
  void setUrl(const std::string& url);
  void loadFromAA(const std::string& texturePath);
  // Flies from `from` to `to` along a curve; completion runs at the end.
  platform::tween::Tween bezierTo(float time, const platform::Vector3& from, const platform::Vector3& to,
                                  float radiusRate, std::function<void()> completion = nullptr);
  // Grows to 1.5 x scale at `from`, bursts 50..150 away in a random direction, then flies to `to`
  // shrinking to `scale`; onFinish runs at the end.
  void burstOutAndJumpTo(float time, platform::Vector2 from, platform::Vector2 to, float scale,
                         std::function<void()> onFinish = nullptr);

 private:
  std::shared_ptr<platform::ui::GLoader> loader_;
};
