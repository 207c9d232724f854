// The achievement screen: every visible achievement, the met ones first, and how many of the
// listed ones are met. A view only: achievements are not claimed here, and the list is computed
// once, when the screen is built. Its native ad slot serves the point "ach_item".
#pragma once

#include <string>
#include <vector>

#include "lobby/common/NativeAdPopup.h"

namespace platform::ui {
class GButton;
class GList;
class GTextField;
}  // namespace platform::ui

class Panel_chengjiu : public NativeAdPopup {
 public:
  static constexpr const char* URL = "ui://main/Panel_chengjiu";
  static constexpr const char* kNativeAdPoint = "ach_item";
  static constexpr const char* kTotalTextId = "17";

  Panel_chengjiu();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_chengjiu"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Places the native ad unless one is placed; controller 1 shows page 1 while it is.
  void tryShowNativeAdv();

  void on_click_buttonBack();

  // The listed achievement ids, in display order.
  std::vector<std::string> questList;
  // Met achievements among the listed, counted while the rows are filled.
  int finishCount = 0;

  platform::ui::GList* listQuest = nullptr;
  platform::ui::GTextField* textTotal = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
};
