// A lobby popup with a native ad slot: the slot's bound nodes, the placed ad and the slot's
// handlers. The popup places the ad for its own point and decides how its close button reports
// the close; disposing the popup always closes the ad as not closed by the player.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"

class ComNativeAd;
namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class NativeAdPopup : public PanelBase {
 public:
  static constexpr const char* kNativePanelLog = "---> on_click_buttonNativePanel";
  static constexpr const char* kNativeDownloadLog = "---> on_click_buttonNativeDownload";

  void Dispose() override;

  void on_click_buttonNativePanel();
  void on_click_buttonNativeDownload();
  // Closes the placed ad (closed by the player as the popup says) and forgets it.
  void on_click_buttonNativeClose();

  // The placed native ad, or null.
  std::shared_ptr<ComNativeAd> comAd;

  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;

 protected:
  explicit NativeAdPopup(bool closeButtonByPlayer) : closeButtonByPlayer(closeButtonByPlayer) {}
  // Binds the slot's nodes; a missing one throws BindError.
  void bindNativeAdNodes();
  // Places the ad of the point unless one is placed. An inactive point hides the slot. True when
  // this call placed it.
  bool placeNativeAdv(const std::string& advName);

 private:
  void closeNativeAdv(bool byPlayer);
  const bool closeButtonByPlayer;
};
