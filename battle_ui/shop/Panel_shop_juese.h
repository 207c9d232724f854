// The recruit screen of a tower-defence battle: the current recruit offer, each card taken for
// experience, for free or by a trial ad, replacing the battle's hero by that role (its skills
// kept). One redraw of the offer can be won by ad. It holds the battle on the pause screen's bit
// while it stands, and takes at most one recruit per opening.
#pragma once

#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GList;
}  // namespace platform::ui
struct AdvUserData;

class Panel_shop_juese : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_shop_juese";
  static constexpr const char* kRndAdPoint = "rnd_shop_skill";
  static constexpr const char* kRndQuestion = "是否觀看視頻重隨商店一次";

  Panel_shop_juese();

  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_shop_juese"; }
  void getExportNodeNames() override;
  void onLoaded() override;
  // Disposes the view, then resumes the pause bit.
  void Dispose() override;

  void onMsgCloseLvupPanel();
  void onMsgAdvShowSuc(const AdvUserData& data);
  void on_click_buttonBack();
  void on_click_buttonBuyRetry();

  // True once a card of this screen has taken its recruit; a second one is refused.
  bool takeRecruit();
  bool recruitTaken() const { return recruitTaken_; }

  platform::ui::GButton* buttonBack = nullptr;
  platform::ui::GButton* buttonBuyRetry = nullptr;
  platform::ui::GList* listRole = nullptr;

 private:
  void refill();
  bool recruitTaken_ = false;
};
