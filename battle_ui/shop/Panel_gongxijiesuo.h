// The battle's small congratulation popup: the tower a just-gained skill makes buildable (the
// context is that skill's id) or, without context, the shop of a tower-defence map opening. It
// only shows: no pause, no grant; OK or the end of the battle closes it.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GLoader;
class GTextField;
}  // namespace platform::ui

class Panel_gongxijiesuo : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_gongxijiesuo";
  static constexpr const char* kShopOpenTextId = "18";

  Panel_gongxijiesuo() { bOpenAndCloseAnim = true; }

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_gongxijiesuo"; }
  void getExportNodeNames() override;
  void onLoaded() override;

  void onMsgGameFinish();
  void on_click_buttonOk();

  platform::ui::GLoader* spriteIcon = nullptr;
  platform::ui::GButton* buttonOk = nullptr;
  platform::ui::GTextField* textName = nullptr;
};
