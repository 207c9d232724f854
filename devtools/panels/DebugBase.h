// Base of the developer panels: a plain screen on the top layer, so it stays over every game
// screen; the other screen defaults (dialog style, dimming mask, no animation) stay.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

class DebugBase : public PanelBase {
 public:
  static constexpr const char* kPanelName = "debugbase";

  DebugBase() { panelLayer = PANEL_LAYER::TOP; }
  std::string PANEL_NAME() override { return kPanelName; }
};
