// One super recipe row: the two ingredient skill groups and the super they make. On the map "4"
// the ingredients stay as the item shows them by default until the player has once used the super.
#pragma once

#include <array>

#include "framework/ui/CustomComponent.h"

namespace db_d {
struct super_group_db;
}
namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomMiJiItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomMiJiItem";
  // The map whose recipes are a secret until found.
  static constexpr const char* kSecretMapId = "4";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  void setData(const db_d::super_group_db& groupDb);

  platform::ui::GLoader* spriteIcon1 = nullptr;
  platform::ui::GLoader* spriteIcon2 = nullptr;
  platform::ui::GLoader* spriteIcon3 = nullptr;
  platform::ui::GTextField* text1 = nullptr;
  platform::ui::GTextField* text2 = nullptr;
  platform::ui::GTextField* text3 = nullptr;
};
