// A test screen of the package "main": a list of ten made-up skills with an empty row renderer,
// a page switch, a back button and two buttons that only log. Nothing in the game opens it.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GComponent;
class GList;
}  // namespace platform::ui

struct skillData {
  int id = 0;
  std::string name;
};

// Page 0 becomes 1, any other page 0, on the first controller of `com` (none: nothing).
void switchFirstPage(platform::ui::GComponent* com);

class Panel_test : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_test";
  static constexpr int kSkillCount = 10;

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_test"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  std::vector<skillData> skillItem;
  platform::ui::GButton* buttonSkill = nullptr;
  platform::ui::GButton* buttonYaoshui = nullptr;
  platform::ui::GButton* buttonBuyRetry = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GList* listSkill = nullptr;
};
