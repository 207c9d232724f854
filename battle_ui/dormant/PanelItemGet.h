// An item offer screen that nothing opens but mgrAlert::alertSuit, which nothing calls: the
// item's icon and a fixed extra count; give up closes, the ad button does nothing.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class PanelItemGet : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/PanelItemGet";

  PanelItemGet();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  // Context: an ItemInfo whose itemId names the item.
  void onLoaded() override;

  int moreItemCount = 500;
  platform::ui::GButton* btn_giveup = nullptr;
  platform::ui::GButton* btn_ad = nullptr;
  platform::ui::GLoader* icon_item = nullptr;
  platform::ui::GTextField* moreCoinCount = nullptr;
};
