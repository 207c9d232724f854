/*
 * Shows the items of one type with the held amounts and changes the amount of the picked one. A
 * type choice rebuilds the id list and then the rows, a row click remembers the id, and the add
 * button sends the typed amount to the inventory and refills the rows. The pick is kept apart from
 * the list, so it outlives a change of type.
 */
#include "devtools/panels/DebugItem.h"

#include <climits>

#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"

using platform::codec::formatText;
namespace ui = platform::ui;

namespace {
// Without an inventory the rows show 0 instead of failing.
int amountOf(const std::string& id) { return mItem::Inst ? mItem::Inst->getItemAmount(id) : 0; }
}  // namespace

DebugItem::DebugItem() {
  _itemTypes = {{"货币", 1}, {"物品", 2}, {"特殊", 5}};
}

void DebugItem::Dispose() { DebugBase::Dispose(); }

void DebugItem::getExportNodeNames() {
  btnClose = ExportViewTool::bindButton(*this, "btnClose", [this] { close(false); });
  options = ExportViewTool::bindRequired<CustomEditorOption>(*this, "options");
  btnAdd = ExportViewTool::bindButton(*this, "btnAdd", [this] { onClickAdd(); });
  itemScroll = ExportViewTool::bindRequired<ui::GList>(*this, "itemScroll");
  itemInfo = ExportViewTool::bindRequired<ui::GTextField>(*this, "itemInfo");
  inputBox = ExportViewTool::bindRequired<ui::GTextInput>(*this, "inputBox");
}

void DebugItem::onLoaded() {
  itemScroll->itemRenderer = [this](int index, ui::GObject* row) {
    if (index < 0 || index >= static_cast<int>(_allItems.size())) return;
    const std::string& id = _allItems[static_cast<size_t>(index)];
    auto dbRow = db::get_item_db(id);
    row->setText(formatText(kRowText, id, dbRow ? dbRow->name : "", amountOf(id)));
    // The row carries its own copy of the id as a std::string; the click handler's any_cast needs
    // exactly that type and otherwise ignores the click.
    row->qfData = id;
  };
  itemScroll->onClickItem().add([this](ui::EventContext& ctx) {
    auto* row = std::any_cast<ui::GObject*>(&ctx.data);
    const auto* id = row && *row ? std::any_cast<std::string>(&(*row)->qfData) : nullptr;
    if (!id) return;
    _curSelectItem = *id;
    mgrAlert::alertText(formatText(kPickedTip, *id));
  });
  options->setTitle(kTypeTitle);
  options->init(_itemTypes);
  options->onChangeCallback([this](const std::shared_ptr<std::any>& value) {
    if (const int* type = value ? std::any_cast<int>(value.get()) : nullptr) onSelectType(*type);
  });
  // The first fill comes last, once the renderer that writes the rows is in place.
  onSelectType(1);
}

void DebugItem::onSelectType(int value) {
  _curItemType = value;
  _allItems.clear();
  for (const auto& [id, row] : db::get_item_db_map())
    if (row && row->type == _curItemType) _allItems.push_back(id);
  itemScroll->setNumItems(static_cast<int>(_allItems.size()));
}

void DebugItem::onClickAdd() {
  const int amount = Tools::safeParseInt(inputBox->text(), 0);
  if (!_curSelectItem) {
    mgrAlert::alertText(kPickFirstTip);
    return;
  }
  // 0 is also the fallback handed to the parse above.
  if (amount == 0) return;
  if (!mItem::Inst) {
    platform::log::warning("物品: no inventory");
    return;
  }
  const std::string& id = *_curSelectItem;
  // The sign picks the call, and subItem gets a positive count: -5 becomes 5. INT_MIN has no
  // positive counterpart in int, so INT_MAX stands in for it.
  if (amount > 0) {
    mItem::Inst->addItem(id, amount, ITEM_CHANGE_REASON::DEBUG);
  } else if (!mItem::Inst->subItem(id, amount == INT_MIN ? INT_MAX : -amount, ITEM_CHANGE_REASON::DEBUG)) {
    // A refused subtraction changed nothing: say so instead of the change tip.
    mgrAlert::alertNoEnough(id);
    return;
  }
  mgrAlert::alertText(formatText(kChangedTip, id, amount));
  // Lists the same type again so that the rows show the new amount.
  onSelectType(_curItemType);
}
