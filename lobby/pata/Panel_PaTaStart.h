// The climbing-tower continue screen: the saved run's hero and weapon with the best and the saved
// progress; continue resumes the saved run, restart opens the selection.
#pragma once

#include <memory>
#include <string>

#include "framework/ui/PanelBase.h"
#include "lobby/pata/PaTaHeroBlock.h"

class HeroData;
namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_PaTaStart : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_PaTaStart";

  Panel_PaTaStart();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_PaTaStart"; }
  void getExportNodeNames() override;
  // Without a saved run (or one without a hero) the item's own texts stay.
  void onLoaded() override;
  // The screen, then its preview.
  void Dispose() override;

  void on_click_buttonContinue();
  void on_click_buttonReStart();
  void on_click_buttonBack();
  void on_click_buttonQiangHua();

  std::shared_ptr<HeroData> heroData;
  PaTaHeroBlock hero;
  platform::ui::GLoader* spriteWeapon = nullptr;
  platform::ui::GTextField* textBestInfo = nullptr;
  platform::ui::GButton* buttonContinue = nullptr;
  platform::ui::GButton* buttonReStart = nullptr;
  platform::ui::GButton* buttonBack = nullptr;
};
