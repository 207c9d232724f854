// The local native interstitial: a full-screen popup over the game that shows the native content
// the SDK sends for an interstitial point. One at a time: a second answer only reaches the open
// one as its context and brings it to the top. Its click areas follow vex_db.native_insert_mode;
// closing it sends nothing to the SDK.
#pragma once

#include <optional>
#include <string>

#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class PanelLocalInterstitial : public PanelBase {
 public:
  static constexpr const char* URL = "ui://channel/PanelLocalInterstitial";
  static constexpr float kCloseAfterClick = 0.05f;

  enum class PanelState { None = 0, Fill = 1, Empty = 2 };

  PanelLocalInterstitial();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "无效界面"; }
  void getExportNodeNames() override;
  // The context is a NativeAdvLoadedData.
  void onLoaded() override;

  // Shows the content once (a filled screen keeps what it shows); without content, fillEmpty.
  void fillIcon(const std::optional<mgrAdv::NativeData>& nativeData);
  void fillEmpty();
  // Shows the click areas of vex_db.native_insert_mode; applied once.
  void initClickType();
  bool canFillUi() const { return !isDisposed() && bInited; }
  void loadFromData(const std::optional<mgrAdv::NativeData>& nativeData);

  void on_click_buttonFull() { clickContent(); }
  void on_click_buttonPanel() { clickContent(); }
  void on_click_buttonPanelSmall() { clickContent(); }
  void on_click_btnClick() { clickContent(); }
  void on_click_button_close();

  std::string advName;
  std::optional<AdvUserData> userData;
  PanelState state = PanelState::None;
  bool bInited = false;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GButton* buttonFull = nullptr;
  platform::ui::GButton* buttonPanel = nullptr;
  platform::ui::GButton* buttonPanelSmall = nullptr;
  platform::ui::GButton* btnClick = nullptr;
  platform::ui::GButton* button_close = nullptr;

 private:
  // Content is clicked only while it is shown.
  void clickContent();
};
