// A row of the build menu: the building's icon, name, skill and first-level costs; greyed when
// its prerequisite skill is missing (the description then says so) or it cannot be paid now.
// Greyed rows stay tappable so the tap can say why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle_ui/buildings/Panel_jianzhushengji.h"
#include "framework/ui/CustomButton.h"

namespace db_d {
struct role_db;
}
namespace platform::ui {
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomBuildingItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomBuildingItem";
  static constexpr const char* kLockedTextId = "7";

  using CustomButton::CustomButton;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void onCreate() override;
  void setData(const std::string& buildId);
  bool prerequisiteMet() const;

  std::shared_ptr<db_d::role_db> buildDb;
  std::shared_ptr<db_d::building_up_db> buildUpDb;
  std::vector<Panel_jianzhushengji::CostItem> costItems;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GList* listCostItem = nullptr;
};
