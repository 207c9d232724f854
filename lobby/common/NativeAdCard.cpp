/*
 * Binds the nodes of an ad slot, hands them to a ComNativeAd and keeps the list card in step with
 * what the ad shows. One of the two bind methods must run before place, which passes the bound
 * nodes on. After that the ad's onShown callback shows or hides the card, until close drops the ad
 * and place can make a new one.
 */
#include "lobby/common/NativeAdCard.h"

#include "channel/ads/ComNativeAd.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

void NativeAdCard::bind(GComponent& card) {
  this->card = &card;
  bindNodes(card, true);
}

void NativeAdCard::bindInPopup(GComponent& popup, bool closeButtonByPlayer) {
  // With no card to act on, showCard does nothing, so place and hideFrame leave the popup itself
  // shown.
  card = nullptr;
  bindNodes(popup, closeButtonByPlayer);
}

void NativeAdCard::bindNodes(GComponent& owner, bool closeButtonByPlayer) {
  comNativeAd = ExportViewTool::bindRequired<GComponent>(owner, "comNativeAd");
  advIcon = ExportViewTool::bindRequired<GLoader>(owner, "advIcon");
  advTitle = ExportViewTool::bindRequired<GTextField>(owner, "advTitle");
  advDesc = ExportViewTool::bindRequired<GTextField>(owner, "advDesc");
  // The ad object reports the clicks of these two itself.
  buttonNativePanel = ExportViewTool::bindButton(owner, "buttonNativePanel", [] { platform::log::info(kNativePanelLog); });
  buttonNativeDownload =
      ExportViewTool::bindButton(owner, "buttonNativeDownload", [] { platform::log::info(kNativeDownloadLog); });
  // The handler keeps `this`, so this object must stay at its address for as long as the button
  // can be tapped.
  buttonNativeClose = ExportViewTool::bindButton(owner, "buttonNativeClose",
                                                 [this, closeButtonByPlayer] { close(closeButtonByPlayer); });
}

void NativeAdCard::place(const std::string& advName) {
  if (comAd) {
    // A repeated call makes no second ad; it only matches the card to the frame's current state.
    showCard(card, comNativeAd && comNativeAd->visible());
    return;
  }
  showCard(card, false);
  comAd = std::make_shared<ComNativeAd>(advName, comNativeAd, advIcon, advTitle, advDesc, buttonNativePanel,
                                        buttonNativeDownload);
  GComponent* owner = card;
  comAd->onShown = [owner](bool shown) { showCard(owner, shown); };
}

void NativeAdCard::hideFrame() {
  if (comNativeAd) comNativeAd->setVisible(false);
  showCard(card, true);
}

void NativeAdCard::showCard(GComponent* card, bool shown) {
  if (!card || card->visible() == shown) return;
  card->setVisible(shown);
  if (auto* list = dynamic_cast<GList*>(card->parent())) list->arrangeItems();
}

void NativeAdCard::close(bool byPlayer) {
  if (comAd) comAd->close(byPlayer);
  comAd.reset();
}

void NativeAdCard::listenCellEnd(IEventListener* owner, const std::string& advName, std::function<void()> onEnd) {
  // The close message carries the name as a plain string, the failure message an AdvUserData. A
  // payload of another type or for another point is ignored.
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_CLOSE_NATIVE, owner, [advName, onEnd](const std::any& data) {
    const auto* name = std::any_cast<std::string>(&data);
    if (name && *name == advName) onEnd();
  });
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_FAIL, owner, [advName, onEnd](const std::any& data) {
    const auto* user = std::any_cast<AdvUserData>(&data);
    if (user && user->advName == advName) onEnd();
  });
}
