// A star-map tower's upgrade screen (context: the tower id): its permanent level bought with
// item "30", what the next level gives, and its two evolutions, choosable once the tower's
// evolution quest is committable.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

class CustomEvoItem;
namespace platform::ui {
class GButton;
class GLoader;
class GProgressBar;
class GTextField;
}  // namespace platform::ui

class Panel_sishen_weaponup : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_sishen_weaponup";
  static constexpr const char* kLevelSuffix = "级";
  static constexpr const char* kMaxLevel = "已满级";
  static constexpr const char* kNoPrice = "-";
  static constexpr const char* kCostDesc = "减少消耗{0}点";
  static constexpr const char* kBadRow = "养成有问题";

  Panel_sishen_weaponup();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_sishen_weaponup"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void fillInfo();
  // Stores the choice; nothing while the evolutions are locked.
  void onClickEvo(int idx);
  void on_click_buttonLeveUp();
  void on_click_buttonBack();

  std::string towerId;
  int curLevel = 0;
  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GProgressBar* progressBar = nullptr;
  platform::ui::GButton* buttonLeveUp = nullptr;
  platform::ui::GTextField* textLevel = nullptr;
  platform::ui::GTextField* textLevDesc = nullptr;
  platform::ui::GTextField* textCoin = nullptr;
  CustomEvoItem* evoItem1 = nullptr;
  CustomEvoItem* evoItem2 = nullptr;
  platform::ui::GLoader* spriteItem = nullptr;
  platform::ui::GTextField* textName = nullptr;
  platform::ui::GTextField* textType = nullptr;
  platform::ui::GTextField* textDesc = nullptr;
  platform::ui::GTextField* textAch = nullptr;
  platform::ui::GTextField* textEvoLock = nullptr;

 private:
  bool evoUnlocked_ = false;
};
