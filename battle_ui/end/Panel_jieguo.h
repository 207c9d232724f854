// The result screen that closes a battle: the hero and map, five summary lines (time, coins,
// progress, kills, sapphires), the weapons ranked by damage, and in the climbing tower a cleared
// or failed title. It sends the battle's statistics event, grants a won dead-mode map's star
// rewards, commits the tower-choice goals, and offers OK (back to the main menu) and, in the dead
// mode only, Retry. The context is the outcome (a bool, true = won). The battle stays paused
// underneath until OK or Retry destroys it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
class GLoader;
class GTextField;
}  // namespace platform::ui
class EntityWeapon;

class Panel_jieguo : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_jieguo";
  static constexpr const char* kWinTitle = "恭喜通关";
  static constexpr const char* kLoseTitle = "通关失败";
  // The dead mode's hero, which Retry starts with.
  static constexpr const char* kRetryHeroId = "300";
  static constexpr float kRetryDelay = 0.1f;
  static constexpr int kDeadMode = 3;

  Panel_jieguo();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_jieguo"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Clears the map manager's per-battle caches.
  void Dispose() override;

  // The five summary lines of the battle as it stands: time, coins, level / wave / day, kills,
  // sapphires, each its language text formatted with the value.
  static std::vector<std::string> summaryLines();
  // The battle's weapons, highest total damage first.
  static std::vector<std::shared_ptr<EntityWeapon>> weaponsByDamage();
  bool success() const;

  void on_click_buttonOk();
  void on_click_buttonRetry();

  // The weapons listed, in row order.
  std::vector<std::shared_ptr<EntityWeapon>> weapons;

  platform::ui::GLoader* spriteRole = nullptr;
  platform::ui::GTextField* textRoleName = nullptr;
  platform::ui::GTextField* textMapName = nullptr;
  platform::ui::GTextField* textTitle = nullptr;
  platform::ui::GList* listSkill = nullptr;
  platform::ui::GList* listInfo = nullptr;
  platform::ui::GButton* buttonOk = nullptr;
  platform::ui::GButton* buttonRetry = nullptr;

 private:
  void fillWeaponRow(int index, platform::ui::GObject* row);
  void sendStatistics();
  void grantDeadModeStars();
  void commitTowerGoals();
  // Rows already filled: filling one commits its weapon's goals, so a row is filled once only.
  std::set<int> filledWeaponRows_;
};
