#include "lobby/common/LobbyUi.h"

#include "channel/ads/ComNativeAd.h"
#include "channel/ads/mgrAdv.h"
#include "framework/data/db.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GComponent.h"

namespace lobby {

void showItemIcon(platform::ui::GLoader* loader, const std::string& itemId) {
  if (!loader) return;
  auto row = db::get_item_db(itemId);
  if (row && !row->icon.empty()) loader->setURL(row->icon);
}

std::shared_ptr<ComNativeAd> placeNativeAd(const std::string& advName, platform::ui::GComponent* slot,
                                           platform::ui::GLoader* advIcon, platform::ui::GObject* advTitle,
                                           platform::ui::GObject* advDesc, platform::ui::GObject* buttonPanel,
                                           platform::ui::GObject* buttonDownload) {
  if (!mgrAdv::checkActive(advName)) {
    if (slot) slot->setVisible(false);
    return nullptr;
  }
  return std::make_shared<ComNativeAd>(advName, slot, advIcon, advTitle, advDesc, buttonPanel, buttonDownload);
}

}  // namespace lobby
