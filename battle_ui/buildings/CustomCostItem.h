// One cost row of a building level: the item's icon (the gem picture for experience) and the count.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomCostItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomCostItem";
  static constexpr const char* kExpIcon = "ui://main/Gem1";

  using CustomComponent::CustomComponent;
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // An empty item id is experience.
  void setItem(const std::string& itemId, int count);
  void setExt(int count);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textCount = nullptr;
};
