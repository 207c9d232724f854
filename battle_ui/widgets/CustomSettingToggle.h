// The two-state switch of the settings and pause screens: a check button whose selected state is
// the setting it stands for. It binds no children; the screen that holds it reads and writes it.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

class CustomSettingToggle : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomSettingToggle";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override {}
};
