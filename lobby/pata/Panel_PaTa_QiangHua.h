// The climbing-tower weapon reinforcement: each weapon with level rows, its attack, fire rate and
// size at the current level and the next, raised with reinforcement stones (item "13").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/data/RoleTables.h"
#include "framework/ui/PanelBase.h"

class CustomCoinBar;
namespace platform::ui {
class GButton;
class GGroup;
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_PaTa_QiangHua : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_PaTa_QiangHua";
  static constexpr const char* kStoneItemId = "13";

  Panel_PaTa_QiangHua();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_PaTa_QiangHua"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  // Shows the weapon at its current level and, below the maximum, the next level with its price.
  void fillWeapon(const std::string& weaponId);
  void on_click_buttonBack();
  // Pays the current row's cost for the next level; at the maximum it takes nothing.
  void on_click_buttonUp();

  // The texts fillWeapon shows for a row: attack ("f1"), shots per second ("f2"), size ("p0").
  static std::string atkText(const std::string& weaponId, const db_d::weapon_up_db& row);
  static std::string shootText(const std::string& weaponId, const db_d::weapon_up_db& row);
  static std::string sizeText(const db_d::weapon_up_db& row);

  std::vector<std::string> weaponIdList;
  std::string weaponId;
  std::shared_ptr<db_d::weapon_up_db> curDb;

  platform::ui::GLoader* spriteWeapon = nullptr;
  platform::ui::GList* listWeapon = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  CustomCoinBar* barQiangHuaShi = nullptr;
  platform::ui::GButton* buttonUp = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textCurAtk = nullptr;
  platform::ui::GTextField* textCurShoot = nullptr;
  platform::ui::GTextField* textCurSize = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GTextField* textNextAtk = nullptr;
  platform::ui::GTextField* textNextShoot = nullptr;
  platform::ui::GTextField* textNextSize = nullptr;
  platform::ui::GGroup* groupUp = nullptr;
};
