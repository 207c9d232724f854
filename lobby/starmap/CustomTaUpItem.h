// A tower or trap card of the star map's shop: name, price in item "30" and picture; controller 0
// page 0 owned, page 1 not; controller 1 page 0 unlocked, page 1 locked.
#pragma once

#include <memory>
#include <string>

#include "framework/data/RoleTables.h"
#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomTaUpItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomTaUpItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  void setData(const std::string& towerId);

  std::shared_ptr<db_d::role_db> roleDb;
  bool isUnlock = false;
  bool isGeted = false;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
};
