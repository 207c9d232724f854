// A card of the skill shop: a skill of the offer (greyed while owned or too dear) or a potion
// (priced by the shop tower's level), bought for the battle's experience.
#pragma once

#include <optional>
#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSkillItemBuy : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSkillItemBuy";
  static constexpr const char* kLevelTextId = "13";
  static constexpr const char* kBoughtTextId = "11";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  void setSkill(const std::string& id);
  void setWater(const std::string& id);
  void on_click_buttonBuy();

  std::optional<std::string> skillId;
  std::optional<std::string> waterId;
  int price = 0;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GObject* spriteNew = nullptr;
  platform::ui::GLoader* spriteIconSuper = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonBuy = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
};
