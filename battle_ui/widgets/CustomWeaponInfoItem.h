// One weapon row of the end-of-battle lists: the weapon's icon and name, how long it was held,
// its total damage and damage per second. Filling a row also commits the weapon's goals, so the
// owner fills each weapon's row once per showing.
#pragma once

#include "framework/ui/CustomComponent.h"

namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui
class EntityWeapon;

class CustomWeaponInfoItem : public CustomComponent {
 public:
  static constexpr const char* URL = "ui://main/CustomWeaponInfoItem";
  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // A weapon without its weapon_db row shows nothing and commits nothing.
  void setData(const EntityWeapon& wp);

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDamage = nullptr;
  platform::ui::GTextField* textTime = nullptr;
  platform::ui::GTextField* textDamagePerSec = nullptr;
};
