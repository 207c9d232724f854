/*
 * Fills a list with one cell per upgrade id, led by an ad cell while the ad flag is set. onLoaded
 * collects the ids and the flag, then sets the cell count, and the list calls renderItem to fill
 * its cells. When the ad ends, the flag drops and the cells are counted again.
 */
#include "lobby/upgrade/Panel_daojuqianghua.h"

#include <algorithm>

#include "channel/ads/mgrAdv.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/common/NativeAdCard.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/upgrade/CustomUpItem.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

Panel_daojuqianghua::Panel_daojuqianghua() { bOpenAndCloseAnim = true; }

void Panel_daojuqianghua::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { close(false); });
  barTuPoShi = ExportViewTool::bindRequired<CustomCoinBar>(*this, "barTuPoShi");
  listUp = ExportViewTool::bindRequired<GList>(*this, "listUp");
}

void Panel_daojuqianghua::onLoaded() {
  barTuPoShi->setItemId(kSapphireItemId);
  upList = db::get_up_db_map().keys();
  // Text order, so id "10" comes before "2".
  std::sort(upList.begin(), upList.end());
  bAdv = mgrAdv::checkActive(kNativeAdPoint, false);
  // The renderer and the ad flag are set before refreshList, since changing the count can render
  // cells.
  listUp->itemRenderer = [this](int index, GObject* obj) { renderItem(index, obj); };
  NativeAdCard::listenCellEnd(this, kNativeAdPoint, [this] { removeAdv(); });
  refreshList();
}

void Panel_daojuqianghua::refreshList() {
  listUp->setNumItems(static_cast<int>(upList.size()) + (bAdv ? 1 : 0));
}

void Panel_daojuqianghua::removeAdv() {
  // The ad cell's own close comes back here while the list re-renders: once is enough.
  if (!bAdv) return;
  bAdv = false;
  refreshList();
}

void Panel_daojuqianghua::renderItem(int index, GObject* obj) {
  auto* item = dynamic_cast<CustomUpItem*>(obj);
  if (!item) return;
  if (bAdv && index == 0) {
    item->setAdv(kNativeAdPoint);
    return;
  }
  // The ad cell shifts the ids by one: with 3 ids and the ad there are 4 cells, and cell 1 shows
  // upList[0].
  const int i = bAdv ? index - 1 : index;
  if (i >= 0 && i < static_cast<int>(upList.size())) item->setData(upList[static_cast<size_t>(i)]);
}
