// The main menu: the lobby's hub, a full-screen screen without mask or animation. Built here with
// every node it binds, its logo, its button visibility and its own messages; the screens its
// buttons open come with the lobby.
#pragma once

#include <functional>
#include <string>

#include "framework/ui/PanelBase.h"

namespace platform::ui {
class GButton;
class GGroup;
class GLoader;
class GTextField;
}  // namespace platform::ui
class CustomBtnCdkey;
class CustomCoinBar;

class Panel_zhuejiemian : public PanelBase {
 public:
  static constexpr const char* URL = "ui://main/Panel_zhuejiemian";
  static constexpr const char* kSapphireItemId = "15";
  static constexpr const char* kAchievementEvent = "10002";
  static constexpr const char* kStartModeEvent = "10072";
  static constexpr const char* kOnlineRewardEvent = "10070";
  // The reward tip rises to this height, then goes back to 0.
  static constexpr float kRewardTipTopY = -16;
  static constexpr float kRewardTipSeconds = 0.5f;
  static constexpr const char* kSettingsEvent = "10001";
  static constexpr const char* kUpgradesEvent = "10003";

  // The channel functions behind the menu's buttons (the SDK facade), installed by the
  // composition. Unset, a button does nothing and no shortcut counts as added.
  struct Channel {
    std::function<void()> installShortcut;
    std::function<void()> getShortcutState;
    std::function<bool()> isInstallShortcut;
    std::function<void()> share;
    std::function<void()> openAdvancedSetting;
    std::function<void()> openMoreWonderful;
  };
  static inline Channel channel;

  // Whether the menu has been opened once since the start (the first one requests no interstitial).
  static inline bool bOpenInst = false;

  Panel_zhuejiemian();
  std::string getSourceName() override { return URL; }
  std::string PANEL_NAME() override { return "Panel_zhuejiemian"; }
  void getExportNodeNames() override;
  void adaptInsertAdv() override;
  // The store, gift-code and star-map buttons.
  void bindStoreScreens();
  void onWeight() override;
  void onLoaded() override;
  void updateButtonState();
  // The quest, achievement and sign-in press nodes.
  void bindLobbyScreens();
  // The settings and upgrade press nodes and the age-tip button.
  void bindSettingsScreens();
  // The channel offers shortcuts and none was added yet.
  static bool shortcutButtonShown();
  // The start buttons of the modes and the online meter with its claim.
  void bindRoadButtons();
  // "UPDATE_ONLINE_TIME": the meter's fill and the rising "+N" tip.
  void onUpdateOnlineTime(float fraction);
  // Grants the whole part of the meter and restarts it; below 1 only the statistics go out.
  void on_click_buttonOnline();

  platform::ui::GButton* buttonStartPaTa = nullptr;
  platform::ui::GButton* buttonStartNormal = nullptr;
  platform::ui::GButton* buttonStartTaFang = nullptr;
  platform::ui::GButton* buttonStartSiShen = nullptr;
  platform::ui::GComponent* comOnline = nullptr;
  platform::ui::GLoader* spriteOnline = nullptr;
  platform::ui::GObject* buttonOnline = nullptr;
  platform::ui::GTextField* textRewardTip = nullptr;
  platform::ui::GButton* buttonAgeTip = nullptr;
  CustomBtnCdkey* buttonCdk = nullptr;
  CustomCoinBar* barTuPoShi = nullptr;
  CustomCoinBar* barQiangHuaShi = nullptr;
  CustomCoinBar* barLianDaoBi = nullptr;
  platform::ui::GObject* buttonSetting = nullptr;
  platform::ui::GObject* buttonUp = nullptr;
  platform::ui::GObject* buttonCollect = nullptr;
  platform::ui::GObject* buttonAch = nullptr;
  platform::ui::GObject* buttonGongGao = nullptr;
  platform::ui::GObject* buttonPrivacy = nullptr;
  platform::ui::GObject* buttonAddToDesk = nullptr;
  platform::ui::GObject* buttonLeisure = nullptr;
  platform::ui::GObject* buttonShare = nullptr;
  platform::ui::GObject* buttonQuest = nullptr;
  platform::ui::GObject* buttonSignin = nullptr;
  platform::ui::GObject* buttonShop = nullptr;
  platform::ui::GGroup* groupBtns = nullptr;
  platform::ui::GGroup* groupLeft = nullptr;
  platform::ui::GGroup* groupBar = nullptr;
};
