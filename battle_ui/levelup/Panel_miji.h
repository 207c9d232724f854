// The super recipes screen: the skill pairs that make a super on the battle's map. It only
// displays, does not pause the battle, and closes when the battle ends.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_miji : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_miji";

  Panel_miji();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_miji"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void on_click_buttonBack();

  // The recipe ids shown, in table order.
  std::vector<std::string> ids;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GList* listMiJi = nullptr;
};
