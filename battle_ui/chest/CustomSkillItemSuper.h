// A pick card of the super choice: the super's name, description, the hero's level of its group
// and its group's icon. Exactly one pick is granted per filled list.
#pragma once

#include <memory>

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui
namespace SkillStruct {
struct sSkill;
}

class CustomSkillItemSuper : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomSkillItemSuper";
  static constexpr const char* kLevelTextId = "13";
  // Shared by every pick card: set by the first pick, reset by each setData.
  static inline bool isSelectedSkill = false;

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  void setData(std::shared_ptr<SkillStruct::sSkill> record);
  // Grants the super and closes the choice and the chest.
  void on_click_buttonSelect();

  std::shared_ptr<SkillStruct::sSkill> skillDb;
  platform::ui::GObject* spriteNew = nullptr;
  platform::ui::GLoader* spriteIconSuper = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonSelect = nullptr;
};
