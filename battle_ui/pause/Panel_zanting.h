// The battle's pause and settings screen, opened by the HUD's settings button: it holds the
// battle on its own pause bit, shows the hero's weapon and item groups, the sound, music, effect,
// joystick, damage-number and (where the channel records) recording switches, and lets the player
// go on or give the battle up. Its hidden node opens the developer panel on the set tap count.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/DebugTap.h"
#include "framework/ui/PanelBase.h"

class CustomSettingToggle;
namespace platform::ui {
class GButton;
class GList;
class GLoader;
}  // namespace platform::ui

class Panel_zanting : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_zanting";
  static constexpr const char* kGiveUpTextId = "1107";
  // Group cards per list.
  static constexpr size_t kMaxGroups = 6;

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_zanting"; }
  void getExportNodeNames() override;
  // Pauses, then shows the switches before arming them, so loading switches nothing.
  void onLoaded() override;

  void on_click_buttonContinue();
  // Asks first; yes ends the battle as lost without a revive offer.
  void on_click_buttonBack();

  std::vector<int> weaponGroups;
  std::vector<int> itemGroups;

  platform::ui::GList* listWeapon = nullptr;
  platform::ui::GList* listItem = nullptr;
  platform::ui::GButton* buttonContinue = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  CustomSettingToggle* buttonSound = nullptr;
  CustomSettingToggle* buttonMusic = nullptr;
  CustomSettingToggle* buttonVideoRecord = nullptr;
  CustomSettingToggle* buttonEffect = nullptr;
  CustomSettingToggle* buttonJoystick = nullptr;
  CustomSettingToggle* buttonDamageNumber = nullptr;
  platform::ui::GLoader* debugNode = nullptr;
  // Counts from 0 with every opening.
  DebugTap debugTap;

 private:
  void fillGroups();
};
