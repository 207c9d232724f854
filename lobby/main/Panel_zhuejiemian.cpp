#include "lobby/main/Panel_zhuejiemian.h"

#include "channel/statistics/GameStatistics.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ChannelLogo.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "lobby/cdkey/PanelCdKey.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/main/UiBind.h"
#include "lobby/starmap/Panel_sishen_map.h"
#include "lobby/store/Panel_Store.h"
#include "lobby/quest/Panel_DailyQuest.h"
#include "lobby/quest/Panel_chengjiu.h"
#include "lobby/signin/Panel_qiandao.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;
using lobby::bindChild;
using lobby::setShown;

namespace {
const int kResetHook = platform::registerResetHook("Panel_zhuejiemian", [] {
  Panel_zhuejiemian::bOpenInst = false;
  Panel_zhuejiemian::channel = {};
});

// A click that calls the channel function when it is installed.
void bindChannelClick(GObject* node, std::function<void()> Panel_zhuejiemian::Channel::*call) {
  ExportViewTool::bindClickFunc(node, [call] {
    if (const auto& f = Panel_zhuejiemian::channel.*call) f();
  });
}
}  // namespace

Panel_zhuejiemian::Panel_zhuejiemian() {
  (void)kResetHook;
  bShowMask = false;
  bOpenAndCloseAnim = false;
  panelStyle = PANEL_STYLE::FULL;
}

void Panel_zhuejiemian::getExportNodeNames() {
  GComponent* r = resNode.get();
  buttonStartPaTa = bindChild<GButton>(r, "cc_buttonStartPaTa");
  buttonStartNormal = bindChild<GButton>(r, "cc_buttonStartNormal");
  buttonStartTaFang = bindChild<GButton>(r, "cc_buttonStartTaFang");
  buttonStartSiShen = bindChild<GButton>(r, "cc_buttonStartSiShen");
  comOnline = bindChild<GComponent>(r, "cc_comOnline");
  spriteOnline = bindChild<GLoader>(r, "cc_spriteOnline");
  buttonOnline = bindChild<GObject>(r, "cc_buttonOnline");
  textRewardTip = bindChild<GTextField>(r, "cc_textRewardTip");
  buttonAgeTip = bindChild<GButton>(r, "cc_buttonAgeTip");
  buttonCdk = bindChild<CustomBtnCdkey>(r, "cc_buttonCdk");
  barTuPoShi = bindChild<CustomCoinBar>(r, "cc_barTuPoShi");
  barQiangHuaShi = bindChild<CustomCoinBar>(r, "cc_barQiangHuaShi");
  barLianDaoBi = bindChild<CustomCoinBar>(r, "cc_barLianDaoBi");
  buttonSetting = bindChild<GObject>(r, "cc_buttonSetting");
  buttonUp = bindChild<GObject>(r, "cc_buttonUp");
  buttonCollect = bindChild<GObject>(r, "cc_buttonCollect");
  buttonAch = bindChild<GObject>(r, "cc_buttonAch");
  buttonGongGao = bindChild<GObject>(r, "cc_buttonGongGao");
  buttonPrivacy = bindChild<GObject>(r, "cc_buttonPrivacy");
  buttonAddToDesk = bindChild<GObject>(r, "cc_buttonAddToDesk");
  buttonLeisure = bindChild<GObject>(r, "cc_buttonLeisure");
  buttonShare = bindChild<GObject>(r, "cc_buttonShare");
  buttonQuest = bindChild<GObject>(r, "cc_buttonQuest");
  buttonSignin = bindChild<GObject>(r, "cc_buttonSignin");
  buttonShop = bindChild<GObject>(r, "cc_buttonShop");
  groupBtns = bindChild<GGroup>(r, "cc_groupBtns");
  groupLeft = bindChild<GGroup>(r, "cc_groupLeft");
  groupBar = bindChild<GGroup>(r, "cc_groupBar");
  bindStoreScreens();
  if (buttonCollect) buttonCollect->onClick().add([] { platform::log::info("---> on_click_buttonCollect"); });
  if (buttonGongGao)
    buttonGongGao->onClick().add([] { Director::openPanelWithSingleton<Panel_gonggao>(std::any(), nullptr); });
  bindChannelClick(buttonPrivacy, &Channel::openAdvancedSetting);
  bindChannelClick(buttonAddToDesk, &Channel::installShortcut);
  bindChannelClick(buttonLeisure, &Channel::openMoreWonderful);
  bindChannelClick(buttonShare, &Channel::share);
  bindLobbyScreens();
}

void Panel_zhuejiemian::bindLobbyScreens() {
  // The quest button stays hidden (updateButtonState); its screen is still wired.
  ExportViewTool::bindScaleButton(*this, "buttonQuest", [] { Director::openPanel<Panel_DailyQuest>(); });
  ExportViewTool::bindScaleButton(*this, "buttonAch", [] {
    GameStatistics::statisCommonEvent(kAchievementEvent, "0", "0");
    Director::openPanel<Panel_chengjiu>();
  });
  ExportViewTool::bindScaleButton(*this, "buttonSignin",
                                  [] { Director::openPanelWithSingleton<Panel_qiandao>(std::any(), nullptr); });
}

void Panel_zhuejiemian::adaptInsertAdv() {
  // The launch never shows an interstitial on the menu; the return from a battle may.
  if (!bOpenInst) {
    bOpenInst = true;
    return;
  }
  PanelBase::adaptInsertAdv();
}

void Panel_zhuejiemian::onWeight() {
  if (db::vex_db::only_tafang_map == 1) setShown(buttonStartNormal, false);
}

void Panel_zhuejiemian::onLoaded() {
  ChannelLogo::show(resNode.get());
  updateButtonState();
  QFEventDispatcher::RegisterEvent("GAME_START", this, [this](const std::any&) { close(false); });
  QFEventDispatcher::RegisterEvent("SDK_GET_SHORTCUT_STATE_SUC", this,
                                   [this](const std::any&) { setShown(buttonAddToDesk, shortcutButtonShown()); });
  setShown(barQiangHuaShi, false);
  setShown(barLianDaoBi, false);
  if (barTuPoShi) barTuPoShi->setItemId(kSapphireItemId);
  // Its answer updates the shortcut button.
  if (db::vex_db::isSupportInstallShortcut && channel.getShortcutState) channel.getShortcutState();
  setShown(textRewardTip, false);
}

bool Panel_zhuejiemian::shortcutButtonShown() {
  return db::vex_db::isSupportInstallShortcut && !(channel.isInstallShortcut && channel.isInstallShortcut());
}

void Panel_zhuejiemian::updateButtonState() {
  using db::vex_db;
  setShown(buttonAddToDesk, shortcutButtonShown());
  setShown(buttonShare, vex_db::isShareEnabled);
  setShown(buttonPrivacy, vex_db::b_advanced_setting == 1);
  setShown(buttonLeisure, vex_db::isJumpLeisureEnabled);
  setShown(buttonCdk, vex_db::open_cdkey == 1);
  setShown(buttonAgeTip, vex_db::open_age_tip == 1);
  setShown(buttonShop, vex_db::isPayEnabled);
  setShown(buttonQuest, false);
  setShown(buttonStartSiShen, false);
  setShown(buttonStartPaTa, false);
  if (vex_db::game_notice.empty() || mgrLanguage::language != Language::Chinese) setShown(buttonGongGao, false);
}

void Panel_zhuejiemian::bindStoreScreens() {
  if (buttonShop) ExportViewTool::bindScaleButton(*this, "buttonShop", [] { Director::openPanel<Panel_Store>(); });
  ExportViewTool::bindClickFunc(buttonCdk, [] { Director::openPanelWithSingleton<PanelCdKey>(std::any(), nullptr); });
  // Kept hidden by updateButtonState; its screen is still wired.
  ExportViewTool::bindClickFunc(buttonStartSiShen, [] { Director::openPanel<Panel_sishen_map>(); });
}
