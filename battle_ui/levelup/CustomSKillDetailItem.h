// The small card of one skill group the hero owns: the group's icon and its level (the number of
// the group's skills the hero holds).
#pragma once

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSKillDetailItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSKillDetailItem";
  static constexpr const char* kLevelTextId = "49";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Level 0 without a battle hero; no icon for a group the catalogue does not hold.
  void setData(int group);

  int curLv = 0;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
};
