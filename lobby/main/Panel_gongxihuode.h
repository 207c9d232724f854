// The reward popup: one item and amount the player receives. Unless the opener already added it
// ("ONLY_SHOW"), confirming grants it; battle experience (item "4") goes to the running battle.
// With the native ad point "award_item" active the ad sits in the popup and the close button
// takes OK's place. Disposing it always clears the tap-to-fill popup's pause bit.
#pragma once

#include <string>

#include "lobby/common/NativeAdPopup.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_gongxihuode : public NativeAdPopup {
 public:
  static constexpr const char* URL = "ui://main/Panel_gongxihuode";
  static constexpr const char* kNativeAdPoint = "award_item";

  Panel_gongxihuode();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gongxihuode"; }
  void getExportNodeNames() override;
  // The context is an ItemInfo; anything else shows an empty popup whose OK only closes.
  void onLoaded() override;
  // Closes the ad (not by the player), disposes the screen, then resumes 8192.
  void Dispose() override;

  void tryShowNativeAdv();
  // Grants unless "ONLY_SHOW", then closes; the close button does the same.
  void on_click_buttonOk();
  void on_click_buttonClose();

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GButton* buttonOk = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  platform::ui::GTextField* textCount = nullptr;

 private:
  void grant();
};
