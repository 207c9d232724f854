// The upgrade popup of a standing building: it floats over the building with its name, level, the
// skill the next level brings and that level's costs, and offers the upgrade, recycling for a
// rewarded ad (everything paid into the building comes back and the build spot returns) and, for
// the boat, boarding. A tap outside closes it (after 0.3 s) and goes on to the battle, so tapping
// another building moves the popup there. It also owns the cost rows the build menu shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class EntityBuilding;
class ScaleButton;
struct AdvUserData;
namespace db_d {
struct building_up_db;
}
namespace platform::ui {
class GButton;
class GList;
class GTextField;
}  // namespace platform::ui

class Panel_jianzhushengji : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_jianzhushengji";
  static constexpr const char* kNameTextId = "49";
  static constexpr const char* kRecycleAdPoint = "recycle_tower";
  static constexpr const char* kRecycleQuestion = "是否觀看視頻回收該塔";
  static constexpr const char* kBuildSpotId = "921";
  static constexpr int kBoatPage = 1;

  struct CostItem {
    // Empty: experience.
    std::string itemId;
    int count = 0;
    bool operator==(const CostItem&) const = default;
  };
  // The row's costs in order: experience when above 0, then each item pair of exactly two entries.
  static void resetItems(std::vector<CostItem>& list, const db_d::building_up_db& row);

  // Context: the building (building_popup::contextOf).
  Panel_jianzhushengji();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_jianzhushengji"; }
  void getExportNodeNames() override;
  void setContext(std::any context) override;
  void onLoaded() override;
  void onUpdate() override;
  void onPanelOpenAnim(std::function<void()> onComplete) override;

  // Closes when the building is gone.
  void fillInfo();
  void updatePos();
  void on_click_buttonLvup();
  void on_click_buttonClose();
  void on_click_buttonEmtpy() {}
  void on_click_buttonAdvRemove();
  void on_click_buttonOnBoat();
  void onMsgAdvShowSuc(const AdvUserData& data);

  std::shared_ptr<EntityBuilding> entity() const;
  float canCloseTime = 0;
  std::vector<CostItem> costItems;
  // The next level's row; null at the last level.
  std::shared_ptr<db_d::building_up_db> buildUpDb;
  std::shared_ptr<ScaleButton> buttonClose;
  std::shared_ptr<ScaleButton> buttonEmtpy;
  platform::ui::GComponent* comGroup = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GButton* buttonLvup = nullptr;
  platform::ui::GButton* buttonAdvRemove = nullptr;
  platform::ui::GButton* buttonOnBoat = nullptr;
  platform::ui::GList* listCostItem = nullptr;

 private:
  void recycle(EntityBuilding& building);
};

// The skill description of a level row, empty without a skill.
std::string buildingSkillDesc(const db_d::building_up_db* row);
