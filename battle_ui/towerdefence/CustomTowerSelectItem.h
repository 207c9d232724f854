// One row of the tower pick: a selectable button with the tower's icon, name, description and
// build price on the battle's map.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomTowerSelectItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomTowerSelectItem";
  static constexpr const char* kPriceTextId = "1360";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  void setTowerId(const std::string& id);

  std::string towerId;
  platform::ui::GLoader* spriteTower = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
};
