// A recruit card of the recruit screen: the role's look, name, description and signature skill,
// its experience price (free, paid or a trial ad) and the super-role mark.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/CustomButton.h"
#include "platform/core/Object.h"

namespace db_d {
struct role_db;
}
namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui
struct AdvUserData;
class Panel_shop_juese;

class CustomShopRoleItem : public CustomButton {
 public:
  static constexpr const char* URL = "ui://main/CustomShopRoleItem";
  static constexpr const char* kTryAdPoint = "try_role";
  static constexpr const char* kTryQuestion = "是否觀看視頻試用該角色";
  static constexpr const char* kFreeTextId = "9";
  static constexpr const char* kBuyTextId = "10";
  static constexpr const char* kTryStatisId = "10023";

  std::string getSourceName() override { return URL; }
  void getExportNodeNames() override;
  // Listens to the ad answers from its creation.
  void onCreate() override;

  void setData(const std::string& roleId);
  // Waits for the role's look, then replaces the battle's hero and closes the screens.
  void switchRole();
  void onMsgAdvShowSuc(const AdvUserData& data);
  void on_click_buttonStart();
  void on_click_buttonAdGet();

  // The screen whose one recruit this card may take; none outside a recruit screen.
  platform::Ptr<Panel_shop_juese> screen;
  std::shared_ptr<db_d::role_db> roleDb;
  int price = 0;
  platform::ui::GLoader* spriteRole = nullptr;
  platform::ui::GLoader* spriteWeapon = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GTextField* textPrice = nullptr;
  platform::ui::GGroup* groupBase = nullptr;
  platform::ui::GGroup* groupSuper = nullptr;
  platform::ui::GGroup* groupPrice = nullptr;
  platform::ui::GButton* buttonStart = nullptr;
  platform::ui::GButton* buttonAdGet = nullptr;

 private:
  // The screen's one recruit; true outside a screen.
  bool claim();
};
