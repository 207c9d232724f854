/*
 * Builds the goods list from the channel's price reply. onLoaded asks for prices, the reply event
 * reaches onGetPrice, and that stores the reply, derives payKeyList from it and sets the row
 * count, upon which renderItem fills the rows. reply_ and payKeyList are replaced together and
 * must stay in step, since a row index is turned into an id by one and into a price by the other.
 * Until a reply arrives the list has no renderer and refreshList does nothing.
 */
#include "lobby/store/Panel_Store.h"

#include "channel/facade/mgrSdk.h"
#include "channel/statistics/GameStatistics.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/store/CustomStoreItem.h"
#include "platform/core/Log.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/rewards/mgrStore.h"

using namespace platform::ui;

Panel_Store::Panel_Store() { bOpenAndCloseAnim = true; }

void Panel_Store::getExportNodeNames() {
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  listGoods = ExportViewTool::bindRequired<GList>(*this, "listGoods");
}

void Panel_Store::onLoaded() {
  // Both listeners are registered before storePay is called, so a reply sent during that call is
  // still heard.
  QFEventDispatcher::RegisterEvent(MSG::PAY_GOODS_SUCCESS, this, [this](const std::any&) { refreshList(); });
  QFEventDispatcher::RegisterEvent(BASE_MSG::GET_STORE_PRICE_SUC, this, [this](const std::any& data) {
    if (const auto* reply = std::any_cast<SdkStruct::R_StorePay>(&data)) onGetPrice(*reply);
  });
  mgrSdk::storePay();
}

void Panel_Store::onGetPrice(const SdkStruct::R_StorePay& reply) {
  reply_.reset();
  reply_.emplace(reply);  // the ordered map copies but does not assign
  payKeyList.clear();
  if (reply.payInfo)
    for (const auto& entry : *reply.payInfo) payKeyList.push_back(entry.first);
  listGoods->itemRenderer = [this](int index, GObject* obj) { renderItem(index, obj); };
  // The SHOW statistic is sent here, once per listed goods and reply. Sent from renderItem it
  // would repeat whenever a row is drawn again, for example after a purchase. Goods without a row
  // or with statistics at 0 are not reported.
  for (const auto& id : payKeyList) {
    auto row = db::get_pay_db_map().get(id);
    if (row && row->statistics > 0)
      GameStatistics::statisOnBuyAction(std::to_string(row->statistics), id, STORE_STATISTICS_STATE::SHOW);
  }
  refreshList();
}

void Panel_Store::refreshList() {
  if (payKeyList.empty()) return;
  listGoods->setNumItems(static_cast<int>(payKeyList.size()));
}

// Runs for each row drawn, and payDb is overwritten each time, so afterwards it holds the goods of
// the last row drawn and not a selection.
void Panel_Store::renderItem(int index, GObject* obj) {
  if (index < 0 || index >= static_cast<int>(payKeyList.size())) return;
  const std::string& goodsId = payKeyList[static_cast<size_t>(index)];
  payDb = db::get_pay_db_map().get(goodsId);
  if (!payDb) {
    platform::log::error(kNoGoodsLog + goodsId);
    return;
  }
  auto* item = dynamic_cast<CustomStoreItem*>(obj);
  if (!item) return;
  // Points into reply_, so it must not be kept beyond this call: the next reply destroys what it
  // points to. When it stays null the row falls back to the table price and no pay code.
  const SdkStruct::PayInfoItem* info = nullptr;
  if (reply_ && reply_->payInfo) {
    auto it = reply_->payInfo->find(goodsId);
    if (it != reply_->payInfo->end()) info = &it->second;
  }
  if (info)
    item->fillData(goodsId, info->displayPrice.value_or(""), info->payCode);
  else
    item->fillData(goodsId, payDb->price, std::nullopt);
}

void Panel_Store::on_click_buttonBack() { close(false); }
