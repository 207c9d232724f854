// The developer item editor: the items of one item type with the amounts held; pick one, type an
// amount and add it (or subtract it, when negative) through the inventory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "devtools/panels/DebugBase.h"
#include "devtools/widgets/CustomEditorOption.h"

namespace platform::ui {
class GButton;
class GList;
class GTextField;
class GTextInput;
}  // namespace platform::ui

class DebugItem : public DebugBase {
 public:
  static constexpr const char* URL = "ui://debug/DebugItem";
  static constexpr const char* kTypeTitle = "物品类型";
  static constexpr const char* kRowText = "[{0}]{1}    {2}";
  static constexpr const char* kPickedTip = "选中[{0}]";
  static constexpr const char* kPickFirstTip = "先选择一个物品.";
  static constexpr const char* kChangedTip = "改变[{0}]数量{1}";

  DebugItem();
  void Dispose() override;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Lists the items whose item_db type is `value`, in the table's order.
  void onSelectType(int value);

  std::vector<CustomEditorOption::CustomOptionData> _itemTypes;
  std::vector<std::string> _allItems;
  std::optional<std::string> _curSelectItem;
  int _curItemType = 0;
  platform::ui::GButton* btnClose = nullptr;
  CustomEditorOption* options = nullptr;
  platform::ui::GButton* btnAdd = nullptr;
  platform::ui::GList* itemScroll = nullptr;
  platform::ui::GTextField* itemInfo = nullptr;
  platform::ui::GTextInput* inputBox = nullptr;

 private:
  void onClickAdd();
};
