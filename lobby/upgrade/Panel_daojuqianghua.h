// The role upgrade screen: one card per permanent upgrade of up_db, ids sorted as texts, with the
// sapphire bar; while the "up_item" native ad point is active at load the first cell is its ad,
// until that ad fails or is closed.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class CustomCoinBar;
namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_daojuqianghua : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_daojuqianghua";
  static constexpr const char* kNativeAdPoint = "up_item";
  static constexpr const char* kSapphireItemId = "15";

  Panel_daojuqianghua();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_daojuqianghua"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Cell 0 is the ad cell while bAdv; the others show upList in order.
  void renderItem(int index, platform::ui::GObject* obj);
  // Drops the ad cell for the rest of the screen's life.
  void removeAdv();

  std::vector<std::string> upList;
  bool bAdv = false;
  platform::ui::GButton* buttonBack = nullptr;
  CustomCoinBar* barTuPoShi = nullptr;
  platform::ui::GList* listUp = nullptr;

 private:
  void refreshList();
};
