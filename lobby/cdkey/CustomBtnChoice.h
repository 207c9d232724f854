// The two tab buttons of the gift-code screen: CustomBtnChoice draws the tab of the page shown
// (an arrow and a notice dot), CustomBtnNoChoice the other tab (a notice dot).
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GLoader;
}

class CustomBtnChoice : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomBtnChoice";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  platform::ui::GLoader* getNotice() const { return notice; }

  platform::ui::GLoader* arrow = nullptr;
  platform::ui::GLoader* notice = nullptr;
};

class CustomBtnNoChoice : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomBtnNoChoice";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  platform::ui::GLoader* getNotice() const { return notice; }

  platform::ui::GLoader* notice = nullptr;
};
