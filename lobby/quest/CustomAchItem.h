// A row of the achievement list: the achievement's icon and text, marked while it is met.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomAchItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomAchItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Fills the row; controller 0 shows page 1 while the achievement is met, else page 0.
  void setData(const std::string& questId);

  // Met: the achievement's quest is COMMITABLE (false without a record).
  bool isFinish = false;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
};
