// The store: lists the goods the channel can sell, in the order of its price reply, each with the
// channel's price text, and refreshes every row after a fulfilled purchase. The purchase itself
// and its fulfilment belong to mgrStore and the SDK facade.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channel/records/SdkStruct.h"
#include "framework/data/ItemTables.h"
#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_Store : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_Store";
  static constexpr const char* kNoGoodsLog = "商品id不存在";

  Panel_Store();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_Store"; }
  void getExportNodeNames() override;
  // Listens for the price reply and fulfilled purchases, then asks the channel for prices.
  void onLoaded() override;

  void onGetPrice(const SdkStruct::R_StorePay& reply);
  // Sets the row count again (every row re-reads its buy state); nothing while no goods is listed.
  void refreshList();
  void renderItem(int index, platform::ui::GObject* obj);
  void on_click_buttonBack();

  std::shared_ptr<db_d::pay_db> payDb;
  std::vector<std::string> payKeyList;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GList* listGoods = nullptr;

 private:
  // The last price reply, read by the row filler.
  std::optional<SdkStruct::R_StorePay> reply_;
};
