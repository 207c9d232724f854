// The local native banner: a strip at the bottom of the screen that shows the native content the
// SDK sends for a banner point ("NATIVE_ADV_LOADED"). The ad point manager opens it with the
// first banner request and then only shows and hides it between banners; it closes for good on
// its close button, a successful click or "ADV_CLOSE_NATIVE_BANNER".
#pragma once

#include <optional>
#include <string>

#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GComponent;
class GLoader;
class GTextField;
}  // namespace platform::ui

class PanelLocalBanner : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelLocalBanner";
  static constexpr float kCloseAfterClick = 0.01f;

  PanelLocalBanner();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  void onWeight() override;
  void onLoaded() override;

  // Closes the screen at once, then the point's ad and native ad; before any content only the
  // screen closes.
  void close(bool bManualClose = false) override;
  // Closes the screen and the point's native ad (not its ad).
  void closePanelOnly();
  // Shows the content; without content the screen's item is emptied.
  void fillIcon(const std::optional<mgrAdv::NativeData>& nativeData);
  // Hides the whole item.
  void fillEmpty();
  void loadFromData(const std::optional<mgrAdv::NativeData>& nativeData) { fillIcon(nativeData); }

  void on_click_buttonFull();
  void on_click_buttonPanel();
  void on_click_button_close();

  // The point of the content shown; unset until the first content arrives.
  std::optional<std::string> advName;
  std::optional<AdvUserData> userData;
  platform::ui::GButton* buttonFull = nullptr;
  platform::ui::GComponent* comBanner = nullptr;
  platform::ui::GButton* buttonPanel = nullptr;
  platform::ui::GButton* button_close = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GLoader* advIcon = nullptr;

 private:
  void onNativeLoaded(const NativeAdvLoadedData& loaded);
};
