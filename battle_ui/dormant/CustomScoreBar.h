// A rising "+value" number: placed at a point, it grows in, then slides to the top of its layer
// and goes back to the pool "number". One play at a time; mgrAlert::alertNumber plays it.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"
#include "platform/tween/Tween.h"

namespace platform::ui {
class GTextField;
}

class CustomScoreBar : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomScoreBar";
  static constexpr const char* kPoolKey = "number";
  static constexpr const char* kBusyWarning = "number is playing";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Builds the sequence once: scale to 1 in 0.2 s (out-back), from 0.4 s y to 0 in 0.3 s.
  void onCreate() override;
  void dispose() override;

  // Shows "+" and the value at (x, y) and runs the sequence; while a play runs: the warning only.
  void play(float x, float y, int value);

  platform::tween::Sequence tween;
  bool isPlaying = false;
  float startY = 0;
  float startX = 0;
  // Bars playing now, all bars together.
  static inline int scoreCount = 0;
  platform::ui::GTextField* score = nullptr;
};
