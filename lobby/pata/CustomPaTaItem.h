// A card of the climbing-tower lists: a role's or a weapon's picture; the screen reads the id back
// when the card is clicked.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

namespace platform::ui {
class GLoader;
}

class CustomPaTaItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomPaTaItem";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // Keeps the id and shows role_db.icon (an unknown id keeps the last picture).
  void setRoleId(const std::string& roleId);
  // Keeps the id and shows weapon_db.icon.
  void setWeaponId(const std::string& weaponId);

  std::string objectId;
  platform::ui::GLoader* spriteRole = nullptr;
};
