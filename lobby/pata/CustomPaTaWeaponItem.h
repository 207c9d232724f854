// A weapon card of the climbing-tower selection: the weapon's name, the damage of one of its
// bullets and its shots per second, as the chosen hero would fire it.
#pragma once

#include <string>

#include "framework/ui/CustomButton.h"

class Hero;
namespace platform::ui {
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomPaTaWeaponItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomPaTaWeaponItem";
  static constexpr const char* kAtkTextId = "1372";
  static constexpr const char* kShootTextId = "1373";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;

  // The weapon as the hero preview holds it; a hero without that weapon leaves the texts.
  void setWeaponId(const std::string& weaponId, Hero& hero);

  std::string weaponId;
  platform::ui::GLoader* spriteRole = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textAtk = nullptr;
  platform::ui::GTextField* textShoot = nullptr;
  platform::ui::GTextField* textAttr = nullptr;
};
