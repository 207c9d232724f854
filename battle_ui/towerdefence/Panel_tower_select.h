// The dead-variant battle's tower pick: a random handful of the owned towers of the map, of which
// the player picks the map's number; the picks become the HUD's build buttons. The battle waits on
// the screen's pause bit from its construction to its disposal; a rewarded ad rerolls the offer.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/PanelBase.h"

struct AdvUserData;
namespace platform::ui {
class GButton;
class GList;
class GObject;
class GTextField;
}  // namespace platform::ui

class Panel_tower_select : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_tower_select";
  static constexpr const char* kAdvName = "rnd_skill";
  static constexpr const char* kAdvQuestion = "是否觀看視頻重隨一次";
  static constexpr const char* kFullTip = "选择已达上限";
  static constexpr const char* kTooFewTip = "请选择{0}个塔";
  static constexpr const char* kDoneTextId = "1358";
  static constexpr const char* kChooseTextId = "1359";
  static constexpr const char* kBadCountLog = "map {}: towerCount needs the pick and the offer, read {} as 0";

  Panel_tower_select();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_tower_select"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  void Dispose() override;

  // The map's pick and offer counts (towerCount[0] and [1]); a missing one reads 0.
  int pickCount() const { return towerCount[0]; }
  int offerCount() const { return towerCount[1]; }
  // The picks OK asks for: the map's pick, or every tower on offer when fewer are.
  int neededPicks() const;

  void randomTowers();
  void updateSelectState();
  void onClickItem(platform::ui::GObject* item);
  void on_click_buttonOk();
  void on_click_buttonBuyRetry();
  void onMsgAdvShowSuc(const AdvUserData& data);

  std::vector<std::string> towerList;
  std::vector<std::string> selectTowers;
  int towerCount[2] = {0, 0};
  platform::ui::GTextField* textSelectInfo = nullptr;
  platform::ui::GList* listTower = nullptr;
  platform::ui::GButton* buttonBuyRetry = nullptr;
  platform::ui::GButton* buttonOk = nullptr;

 private:
  void readCounts();
  void showSelection();
};
