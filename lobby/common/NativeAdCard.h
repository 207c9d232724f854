// The native ad slot of a list card (the map and role cards) or a lobby popup: the slot's bound
// nodes, the placed ad and the slot's buttons. The owner decides when the ad is placed; the slot's
// close button closes the ad as closed by the player unless the owner says otherwise, the owner's
// disposal as not closed by the player.
#pragma once

#include <functional>
#include <memory>
#include <string>

class ComNativeAd;
class IEventListener;
namespace platform::ui {
class GButton;
class GComponent;
class GLoader;
class GTextField;
}  // namespace platform::ui

class NativeAdCard {
 public:
  static constexpr const char* kNativePanelLog = "---> on_click_buttonNativePanel";
  static constexpr const char* kNativeDownloadLog = "---> on_click_buttonNativeDownload";

  // Binds the slot's nodes below a list card, in the order the screens bind them; a missing one
  // throws BindError. The card shows only while its ad has something to show; the close button
  // closes the ad as closed by the player.
  void bind(platform::ui::GComponent& card);
  // The same nodes below a popup: the popup stays shown whatever the ad holds (only the slot's
  // frame waits for content); the close button closes the ad with `closeButtonByPlayer`.
  void bindInPopup(platform::ui::GComponent& popup, bool closeButtonByPlayer);
  // Makes the ad object for the point the first time; it keeps the frame hidden until the ad's
  // data arrives, and the card with it: a card without content takes no place in its list.
  void place(const std::string& advName);
  // The card holds its own data: the frame hides and the card shows.
  void hideFrame();
  // Shows or hides a list card and lays its list out again.
  static void showCard(platform::ui::GComponent* card, bool shown);
  // Closes the placed ad and forgets it; nothing without one.
  void close(bool byPlayer);
  // For the list that holds the ad cell: `onEnd` runs on "ADV_CLOSE_NATIVE" with the point's
  // name and on "ADV_SHOW_FAIL" of the point, while `owner` is a valid listener.
  static void listenCellEnd(IEventListener* owner, const std::string& advName, std::function<void()> onEnd);

  // The list card shown and hidden with the ad's content; null in a popup.
  platform::ui::GComponent* card = nullptr;
  // The placed native ad, or null.
  std::shared_ptr<ComNativeAd> comAd;

  platform::ui::GComponent* comNativeAd = nullptr;
  platform::ui::GLoader* advIcon = nullptr;
  platform::ui::GTextField* advTitle = nullptr;
  platform::ui::GTextField* advDesc = nullptr;
  platform::ui::GButton* buttonNativePanel = nullptr;
  platform::ui::GButton* buttonNativeDownload = nullptr;
  platform::ui::GButton* buttonNativeClose = nullptr;

 private:
  void bindNodes(platform::ui::GComponent& owner, bool closeButtonByPlayer);
};
