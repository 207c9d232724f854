// A card of the role selection: the role's picture, weapon, name and description and one of three
// offers: start with the owned role, buy it with coins (a second click then starts), or try it for
// one battle after a rewarded "try_role" ad. The list's top card can be the native ad cell instead.
#pragma once

#include <memory>
#include <string>

#include "framework/data/RoleTables.h"
#include "framework/ui/CustomButton.h"
#include "lobby/common/NativeAdCard.h"

namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui

class CustomRoleItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomRoleItem";
  static constexpr const char* kTryAdvName = "try_role";
  static constexpr const char* kTryQuestion = "是否觀看視頻試用該角色";
  static constexpr const char* kTryStatistics = "10022";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Listens to "ADV_SHOW_SUC" for the card's trial.
  void onCreate() override;
  void dispose() override;

  // Shows a role; a role without a row leaves the card as it is.
  void setData(const std::string& roleId);
  void setAdv(const std::string& advName);

  // For sale: buys (the battle does not start); otherwise starts the battle with the role.
  void on_click_buttonStart();
  // Asks for the trial ad (with a question and its cool-down first when the channel wants one).
  void on_click_buttonAdGet();

  std::shared_ptr<db_d::role_db> roleDb;
  int price = 0;
  NativeAdCard ad;

  platform::ui::GLoader* spriteRole = nullptr;
  platform::ui::GLoader* spriteWeapon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GButton* buttonStart = nullptr;
  platform::ui::GButton* buttonAdGet = nullptr;
  platform::ui::GGroup* groupBase = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
  platform::ui::GGroup* groupPrice = nullptr;

 private:
  void startWithRole(const std::string& roleId);
  void dispatchTry();
};
