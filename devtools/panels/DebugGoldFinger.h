// The floating developer button: dragging moves it, a short tap (under 0.2 s of game time)
// opens the developer panel. Nothing in the game opens it.
#pragma once

#include <string>

#include "devtools/panels/DebugBase.h"
#include "platform/core/Math.h"

namespace platform::ui {
class GButton;
}

class DebugGoldFinger : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugGoldFinger";
  static constexpr float kTapSeconds = 0.2f;

  DebugGoldFinger();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "DebugGoldFinger"; }
  void getExportNodeNames() override;

  float startClickTime = 0;
  // The grab point in the panel's local coordinates.
  platform::Vector3 offset;
  platform::ui::GButton* buttonOpen = nullptr;

 private:
  bool following_ = false;
};
