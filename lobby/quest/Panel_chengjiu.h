// The achievement screen: every visible achievement, the met ones first, and how many of the
// listed ones are met. A view only: achievements are not claimed here, and the list is computed
// once, when the screen is built. Its native ad slot serves the point "ach_item".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class ComNativeAd;
namespace platform::ui {
class GButton;
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_chengjiu : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_chengjiu";
  static constexpr const char* kNativeAdPoint = "ach_item";
  static constexpr const char* kTotalTextId = "17";
  static constexpr const char* kNativePanelLog = "---> on_click_buttonNativePanel";
  static constexpr const char* kNativeDownloadLog = "---> on_click_buttonNativeDownload";

  Panel_chengjiu();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_chengjiu"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Closes the native ad (not by the player) first.
  void Dispose() override;

  // Places the native ad unless one is placed; controller 1 shows page 1 while it is.
  void tryShowNativeAdv();

  void on_click_buttonBack();
  void on_click_buttonNativePanel();
  void on_click_buttonNativeDownload();
  void on_click_buttonNativeClose();

  // The listed achievement ids, in display order.
  std::vector<std::string> questList;
  // Met achievements among the listed, counted while the rows are filled.
  int finishCount = 0;
  // The placed native ad, or null.
  std::shared_ptr<ComNativeAd> comAd;

  platform::ui::GList* listQuest = nullptr;
  platform::ui::GTextField* textTotal = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;
};
