// The climbing-tower selection: a hero and a weapon for a new run, with the chosen hero's values,
// its weapon cards and the best run; start drops the saved run and starts map "100".
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"
#include "lobby/pata/PaTaHeroBlock.h"

class HeroData;
namespace platform::ui {
class GButton;
class GList;
class GTextField;
}  // namespace platform::ui

class Panel_PaTaSelect : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_PaTaSelect";
  static constexpr const char* kNothingToStart = "Panel_PaTaSelect: no climbing-tower role or weapon to start with";

  Panel_PaTaSelect();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_PaTaSelect"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // The screen, then every cached preview.
  void Dispose() override;

  // Keeps the choice, fills the hero block and re-renders both lists.
  void fillRole(const std::string& roleId, const std::string& weaponId);
  // The cached preview of the pair, made from the current heroId with the weapon added.
  HeroData& getHeroData(const std::string& roleId, const std::string& weaponId);
  void on_click_buttonBack();
  void on_click_buttonStartGame();
  void on_click_buttonQiangHua();

  std::vector<std::string> roleIdList;
  std::vector<std::string> weaponIdList;
  std::string heroId;
  std::string weaponId;
  std::map<std::string, std::shared_ptr<HeroData>> heroMap;

  PaTaHeroBlock hero;
  platform::ui::GTextField* textBestInfo = nullptr;
  platform::ui::GList* listRole = nullptr;
  platform::ui::GList* listSkill = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GButton* buttonStartGame = nullptr;
};
