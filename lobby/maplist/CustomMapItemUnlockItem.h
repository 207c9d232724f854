// One clear reward on a map card: a role or a skill with its picture and name, the kind on the
// first controller (page 0 role, page 1 skill).
#pragma once

#include <string>

#include "framework/ui/CustomComponent.h"
#include "progression/maps/mgrMap.h"

namespace platform::ui {
class GImage;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomMapItemUnlockItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomMapItemUnlockItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // A reward of another type, or one whose row is missing, changes nothing.
  void setData(const MapItemUnlockData& data);

  platform::ui::GLoader* spriteSkillIcon = nullptr;
  platform::ui::GLoader* spriteRoleIcon = nullptr;
  platform::ui::GImage* imageSkillFrame = nullptr;
  platform::ui::GTextField* textItemName = nullptr;
};
