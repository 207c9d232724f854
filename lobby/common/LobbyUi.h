// Small pieces the lobby's screens and rows share: item icons in loaders and the native ad slot
// of the popups.
#pragma once

#include <memory>
#include <string>

class ComNativeAd;
namespace platform::ui {
class GComponent;
class GLoader;
class GObject;
}  // namespace platform::ui

namespace lobby {

// Shows the item's item_db icon; an item without a row or without an icon leaves the loader as
// it is.
void showItemIcon(platform::ui::GLoader* loader, const std::string& itemId);

// The native ad of a popup's slot for the ad point, requested at once; null, with the slot
// hidden, while the point is not active. The popup closes it (close(true) from its own close
// button, close(false) when it is disposed).
std::shared_ptr<ComNativeAd> placeNativeAd(const std::string& advName, platform::ui::GComponent* slot,
                                           platform::ui::GLoader* advIcon, platform::ui::GObject* advTitle,
                                           platform::ui::GObject* advDesc, platform::ui::GObject* buttonPanel,
                                           platform::ui::GObject* buttonDownload);

}  // namespace lobby
