// The floating stick of the battle HUD: a touch anywhere on it becomes the stick's centre and the
// drag from there steers the hero through JoyStick. One touch at a time; a touch while a key
// steers is ignored. The lifted finger is also the tower-defence tap on buildings. With the
// player's joystick setting off it steers the same but stays invisible.
#pragma once

#include "framework/ui/CustomComponent.h"
#include "platform/core/Math.h"

namespace platform::ui {
class EventContext;
class GGraph;
class GImage;
}  // namespace platform::ui

class CustomJoyStick : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomJoyStick";
  static constexpr float kFadeTime = 0.1f;

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  void dispose() override;

  // Ends the current touch from outside (no building tap).
  void endTouch();

  void _onTouchBegin(platform::ui::EventContext& ctx);
  void _onTouchMove(platform::ui::EventContext& ctx);
  void _onTouchEnd(platform::ui::EventContext& ctx);

  platform::ui::GGraph* touchArea = nullptr;
  platform::ui::GImage* spriteBg = nullptr;
  platform::ui::GImage* spriteCenter = nullptr;
  int touchId = -1;
  platform::Vector2 touchStart;

 private:
  platform::Vector2 toLocal(const platform::ui::EventContext& ctx) const;
  void fade(float alpha);
};
