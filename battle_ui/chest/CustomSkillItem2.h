// The chest's reveal card: the skill's icon, name, description, the hero's current level of its
// group (the chest's skills are granted only when it closes), a NEW mark, the super look and
// the super-recipe hint.
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomSkillItem2 : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSkillItem2";
  static constexpr const char* kLevelTextId = "13";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // An id outside the catalogue leaves the card as it was.
  void setData(const std::string& id);

  std::string skillId;
  platform::ui::GObject* spriteNew = nullptr;
  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GLoader* spriteIconSuper = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
};
