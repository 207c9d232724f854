// The flying crate's offer: a native ad and a rewarded video that grants an extra level-up offer.
// The battle stays paused (open_dialog) while the screen exists; its context is the action that
// re-arms the crate, run when the screen goes.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GLoader;
}  // namespace platform::ui
class ComNativeAd;
struct AdvUserData;

class Panel_gamebox : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_gamebox";
  static constexpr const char* kAdvName = "free_lvup2";
  static constexpr const char* kNativeName = "game_box";
  static constexpr const char* kAdvQuestion = "是否觀看視頻升級寶箱";
  static constexpr const char* kNativePanelLog = "---> on_click_buttonNativePanel";
  static constexpr const char* kNativeDownloadLog = "---> on_click_buttonNativeDownload";

  // Pauses the battle with PauseFlag::open_dialog.
  Panel_gamebox();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gamebox"; }
  void getExportNodeNames() override;
  // Listens for the video's success and opens the native ad slot.
  void onLoaded() override;
  // Closes a slot still open, then re-arms the crate and resumes the battle.
  void Dispose() override;

  void on_click_buttonAdLvup();
  void on_click_buttonNativePanel();
  void on_click_buttonNativeDownload();
  void on_click_buttonNativeClose();
  void on_click_buttonClose();
  // "ADV_SHOW_SUC" of "free_lvup2": the level-up offer, then this screen closes.
  void onMsgAdvShowSuc(const AdvUserData& data);

  platform::ui::GButton* buttonAdLvup = nullptr;
  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GObject* advTitle = nullptr;
  platform::ui::GObject* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
  // The native ad slot while one is open.
  std::shared_ptr<ComNativeAd> comAd;
  // The reward was given: a second success before the close ends gives nothing.
  bool rewarded = false;
};
