/*
 * Fills one store row from the pay table and the channel's price, and turns a click on its buy
 * button into a confirmation dialog. fillData stores the row, price text, pay code and buy state,
 * and on_click_buttonBuy works from those stored values. The purchase starts in the dialog's yes
 * callback, so a click alone buys nothing.
 */
#include "lobby/store/CustomStoreItem.h"

#include "framework/data/db.h"
#include "framework/ui/DialogContext.h"
#include "framework/ui/Director.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/PanelDialog.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/rewards/mgrStore.h"

using namespace platform::ui;

void CustomStoreItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  buttonBuy = ExportViewTool::bindButton(*this, "buttonBuy", [this] { on_click_buttonBuy(); });
}

void CustomStoreItem::fillData(const std::string& goodsId, const std::string& displayPrice,
                               std::optional<std::string> code) {
  payDb = db::get_pay_db_map().get(goodsId);
  sdkPrice = displayPrice;
  payCode = std::move(code);
  if (!payDb || payDb->id.empty()) return;
  // An empty column is skipped, so the node keeps what it already shows.
  if (!payDb->icon.empty()) spriteIcon->setURL(payDb->icon);
  if (!payDb->name.empty()) textName->setText(ObjExtentions::Lang(payDb->name));
  if (!payDb->desc2.empty()) textDesc->setText(ObjExtentions::Lang(payDb->desc2));
  // Goods without a configured price keep the button's own title.
  if (!payDb->price.empty()) buttonBuy->setTitle(sdkPrice);
  // Asked again at each fill, which is how a list refresh after a purchase moves the row to page
  // 1.
  canBuy = mgrStore::getGoodsBuyState(payDb->id);
  if (Controller* c = getControllerAt(0)) c->setSelectedIndex(canBuy ? 0 : 1);
}

void CustomStoreItem::on_click_buttonBuy() {
  if (!canBuy || !payDb) return;
  auto ctx = std::make_shared<DialogContext>();
  ctx->title = kDialogTitle;
  // The sentence is joined in a fixed order: cost text, price, buy text, goods name. Translations
  // have to read correctly in that order.
  ctx->desc = ObjExtentions::Lang(payDb->cost) + sdkPrice + ObjExtentions::Lang(payDb->buy) +
              ObjExtentions::Lang(payDb->name);
  // The id and code are captured by value and not through this, because the row may be refilled
  // with other goods or destroyed while the dialog is open. A null pay code is handed on as an
  // empty string.
  ctx->onYes = [goodsId = payDb->id, code = payCode.value_or("")] { mgrStore::buyGoods(goodsId, code); };
  // Given so that the dialog shows its no button.
  ctx->onNo = [] {};
  Director::openPanel<PanelDialog>(std::any(ctx), nullptr);
}
