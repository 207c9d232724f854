/*
 * Shows one item's icon and amount: setItemId asks for the amount once, then ITEM_CHANGE messages
 * bring each new one. The bar keeps only the item id and writes amounts straight into the text.
 */
#include "lobby/main/CustomCoinBar.h"

#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

void CustomCoinBar::constructFromResource() {
  GComponent::constructFromResource();
  spriteIcon = ExportViewTool::bind<platform::ui::GLoader>(*this, "spriteIcon");
  textValue = ExportViewTool::bind<platform::ui::GTextField>(*this, "textValue");
  QFEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& data) {
    // The sender takes the record back after delivery: read it now, keep nothing.
    if (!readItemChange) return;
    auto change = readItemChange(data);
    // Messages about other items are ignored.
    if (change && change->first == itemId_ && textValue) textValue->setText(std::to_string(change->second));
  });
  setItemId(kCoinItemId);
}

void CustomCoinBar::setItemId(const std::string& id) {
  itemId_ = id;
  int amount = itemAmount ? itemAmount(id) : 0;
  if (textValue) textValue->setText(std::to_string(amount));
  if (spriteIcon) {
    auto row = db::get_item_db_map().get(id);
    // An item without a row clears the icon, so the previous item's picture does not stay.
    spriteIcon->setURL(row ? row->icon : "");
  }
}
