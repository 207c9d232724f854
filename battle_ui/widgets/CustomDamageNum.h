// Floating damage numbers: one widget per shown number, and, class-wide, the shared container
// "Damage" on UI layer 0 (made once by the main scene on entry, kept across battles) with the
// reuse queue of every widget built so far. At most max_size widgets ever exist; past that the
// oldest is taken back even mid-animation, so showing a number allocates nothing.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "framework/ui/CustomComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class GTextField;
}

class CustomDamageNum : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomDamageNum";
  static constexpr const char* kContainerName = "Damage";
  // The y the text rises to, and the most widgets ever built.
  static constexpr float offset_y = -35;
  static constexpr int max_size = 200;
  // The number sits this far above the projected point (UI y grows downward).
  static constexpr float kLift = 20;

  // The container, or null before init.
  static platform::Ptr<platform::ui::GComponent> centerNode;
  // Every widget built so far, oldest first.
  static inline std::deque<std::shared_ptr<CustomDamageNum>> itemList;

  // Once per process: the container on UI layer 0, at the centre of the UI root. Later calls do
  // nothing.
  static void init();
  // A number in `color` at the screen point of a world position. Before init nothing shows.
  static void playItem(const std::string& text, platform::Vector3 worldPos, platform::Color color);
  static void resetForTests();

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  // Restarts the pop; a pop still running is cut short.
  void play();
  // The pop ended: hidden until the next play.
  void onActionFinish();

  platform::ui::GTextField* textDamage = nullptr;
  platform::tween::Sequence normalTween;
  bool isDone = true;
};
