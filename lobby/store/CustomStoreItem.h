// One row of the store: the goods' picture, name and description, the price on its buy button
// and the buy state on controller 0 (page 0 buyable, page 1 sold out). Its buy button asks for
// confirmation before mgrStore starts the purchase.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/data/ItemTables.h"
#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomStoreItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomStoreItem";
  static constexpr const char* kDialogTitle = "Buy";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the row; a null payCode pays with the goods' own. Goods without a row stay unfilled.
  void fillData(const std::string& goodsId, const std::string& displayPrice, std::optional<std::string> payCode);
  // Asks to confirm; nothing while sold out or unfilled.
  void on_click_buttonBuy();

  std::shared_ptr<db_d::pay_db> payDb;
  std::string sdkPrice;
  std::optional<std::string> payCode;
  bool canBuy = false;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonBuy = nullptr;
};
