// The build menu of a build spot or of a vehicle base without its vehicle: the buildings of the
// matching group allowed on this map, each with its skill and first-level costs. A tapped row is
// paid only once its building stands. It does not pause (buildings are tappable in free time only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

class CustomBuildingItem;
class EntityBuilding;
namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui

class Panel_jianzao : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_jianzao";
  static constexpr int kPlaneBaseClass = 10;
  static constexpr int kBoatBaseClass = 13;

  // The group of buildings a context of role class `classId` offers: 2 planes, 3 boats, 1 towers.
  static int groupOf(int classId);

  // Context: the spot or base (building_popup::contextOf).
  Panel_jianzao();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_jianzao"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void onClickItem(CustomBuildingItem& item);
  void on_click_buttonClose() { close(); }

  std::shared_ptr<EntityBuilding> entity() const;
  std::vector<std::string> ids;
  platform::ui::GList* listBuilding = nullptr;
  platform::ui::GButton* buttonClose = nullptr;
};
