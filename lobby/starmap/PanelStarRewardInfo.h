// The star-reward sheet of a star-map level (context: the map id): one line per star with its
// reward amount; a star already earned is greyed and struck through.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GTextField;
}  // namespace platform::ui

class PanelStarRewardInfo : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelStarRewardInfo";
  static constexpr const char* kSuffixTextId = "1365";
  static constexpr const char* kStarTextIds[3] = {"1366", "1367", "1368"};

  PanelStarRewardInfo();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "PanelStarRewardInfo"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void on_click_button_yes();

  platform::ui::GTextField* text_title = nullptr;
  platform::ui::GTextField* text1 = nullptr;
  platform::ui::GTextField* text2 = nullptr;
  platform::ui::GTextField* text3 = nullptr;
  platform::ui::GButton* button_yes = nullptr;
};
