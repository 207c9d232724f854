// A timing bar that no code creates or registers: its cursor swings across and back; stop()
// freezes it and answers the zone it stopped in.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GImage;
class GTweener;
}  // namespace platform::ui

class CustomRaidBar : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomRaidBar";
  // Right edges of the zones 0 to 3; anything further is zone 4.
  static constexpr float kBounds[] = {55, 125, 195, 265, 335};

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Starts the swing: x to 0 in 1 s, back and forth 1000 times, sine in-out.
  void onCreate() override;

  // Kills the swing; the first zone whose bound lies beyond the cursor's x.
  int stop();
  bool isStoped() const { return stopped_; }
  // The zone of a cursor x.
  static int zoneOf(float x);

  platform::ui::GTweener* tween = nullptr;
  platform::ui::GImage* spriteCuser = nullptr;

 private:
  bool stopped_ = false;
};
