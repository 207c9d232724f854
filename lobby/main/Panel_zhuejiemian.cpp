/*
 * Looks up the menu's nodes, decides which of them show, and routes their clicks to panels, lobby
 * seams or channel functions. getExportNodeNames has to fill the node pointers before it calls the
 * bind helpers, which read several of them; onLoaded then sets visibility and registers the event
 * handlers. The static channel and bOpenInst are shared by successive menu instances and go back
 * to their defaults through a reset hook. The online meter reaches the screen as an event with a
 * fraction, while a click on it reads the meter itself, grants the whole part and restarts it.
 */
#include "lobby/main/Panel_zhuejiemian.h"

#include <fmt/format.h>

#include "channel/statistics/GameStatistics.h"
#include "framework/audio/mgrLanguage.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ChannelLogo.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/cdkey/PanelCdKey.h"
#include "lobby/main/CustomBtnCdkey.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/main/PanelAgeTip.h"
#include "lobby/main/Panel_gonggao.h"
#include "lobby/seams/LobbySeams.h"
#include "lobby/settings/Panel_shezhi.h"
#include "lobby/upgrade/Panel_daojuqianghua.h"
#include "lobby/starmap/Panel_sishen_map.h"
#include "lobby/store/Panel_Store.h"
#include "lobby/quest/Panel_DailyQuest.h"
#include "lobby/quest/Panel_chengjiu.h"
#include "lobby/signin/Panel_qiandao.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GTween.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrMap.h"
#include "progression/maps/mgrRole.h"
#include "progression/rewards/mgrOnlineRewards.h"
#include "progression/seams/ProgressionSeams.h"

using namespace platform::ui;

namespace {
// Accepts null, so callers can pass a node pointer without checking that it was bound.
void setShown(GObject* obj, bool shown) {
  if (obj) obj->setVisible(shown);
}

// These two statics outlive any single menu, so the hook has to clear them; otherwise the old
// channel functions and a bOpenInst of true would survive a reset.
const int kResetHook = platform::registerResetHook("Panel_zhuejiemian", [] {
  Panel_zhuejiemian::bOpenInst = false;
  Panel_zhuejiemian::channel = {};
});

// A click that calls the channel function when it is installed.
void bindChannelClick(GObject* node, std::function<void()> Panel_zhuejiemian::Channel::*call) {
  // The member pointer is captured, not the function behind it, so channel is read at the click
  // and a function installed after the menu was built still takes effect.
  ExportViewTool::bindClickFunc(node, [call] {
    if (const auto& f = Panel_zhuejiemian::channel.*call) f();
  });
}
}  // namespace

// Naming kResetHook only marks the constant as used; the registration itself happened when the
// constant was initialised.
Panel_zhuejiemian::Panel_zhuejiemian() {
  (void)kResetHook;
  bShowMask = false;
  bOpenAndCloseAnim = false;
  panelStyle = PANEL_STYLE::FULL;
}

void Panel_zhuejiemian::getExportNodeNames() {
  buttonStartPaTa = ExportViewTool::bind<GButton>(*this, "buttonStartPaTa");
  buttonStartNormal = ExportViewTool::bind<GButton>(*this, "buttonStartNormal");
  buttonStartTaFang = ExportViewTool::bind<GButton>(*this, "buttonStartTaFang");
  buttonStartSiShen = ExportViewTool::bind<GButton>(*this, "buttonStartSiShen");
  comOnline = ExportViewTool::bind<GComponent>(*this, "comOnline");
  spriteOnline = ExportViewTool::bind<GLoader>(*this, "spriteOnline");
  buttonOnline = ExportViewTool::bind<GObject>(*this, "buttonOnline");
  textRewardTip = ExportViewTool::bind<GTextField>(*this, "textRewardTip");
  buttonAgeTip = ExportViewTool::bind<GButton>(*this, "buttonAgeTip");
  buttonCdk = ExportViewTool::bind<CustomBtnCdkey>(*this, "buttonCdk");
  barTuPoShi = ExportViewTool::bind<CustomCoinBar>(*this, "barTuPoShi");
  barQiangHuaShi = ExportViewTool::bind<CustomCoinBar>(*this, "barQiangHuaShi");
  barLianDaoBi = ExportViewTool::bind<CustomCoinBar>(*this, "barLianDaoBi");
  buttonSetting = ExportViewTool::bind<GObject>(*this, "buttonSetting");
  buttonUp = ExportViewTool::bind<GObject>(*this, "buttonUp");
  buttonCollect =
      ExportViewTool::bindButton(*this, "buttonCollect", [] { platform::log::info("---> on_click_buttonCollect"); });
  buttonAch = ExportViewTool::bind<GObject>(*this, "buttonAch");
  buttonGongGao = ExportViewTool::bindButton(
      *this, "buttonGongGao", [] { Director::openPanelWithSingleton<Panel_gonggao>(std::any(), nullptr); });
  buttonPrivacy = ExportViewTool::bind<GObject>(*this, "buttonPrivacy");
  buttonAddToDesk = ExportViewTool::bind<GObject>(*this, "buttonAddToDesk");
  buttonLeisure = ExportViewTool::bind<GObject>(*this, "buttonLeisure");
  buttonShare = ExportViewTool::bind<GObject>(*this, "buttonShare");
  buttonQuest = ExportViewTool::bind<GObject>(*this, "buttonQuest");
  buttonSignin = ExportViewTool::bind<GObject>(*this, "buttonSignin");
  buttonShop = ExportViewTool::bind<GObject>(*this, "buttonShop");
  groupBtns = ExportViewTool::bind<GGroup>(*this, "groupBtns");
  groupLeft = ExportViewTool::bind<GGroup>(*this, "groupLeft");
  groupBar = ExportViewTool::bind<GGroup>(*this, "groupBar");
  // From here on the helpers attach handlers. They must follow the lookups above, because
  // bindClickFunc is given the stored pointers and the checks on buttonShop and buttonOnline read
  // them too.
  bindStoreScreens();
  bindChannelClick(buttonPrivacy, &Channel::openAdvancedSetting);
  bindChannelClick(buttonAddToDesk, &Channel::installShortcut);
  bindChannelClick(buttonLeisure, &Channel::openMoreWonderful);
  bindChannelClick(buttonShare, &Channel::share);
  bindLobbyScreens();
  bindRoadButtons();
  bindSettingsScreens();
}

// bindScaleButton is given the node's name and bindClickFunc the stored pointer, so of these three
// only the age tip depends on an earlier lookup.
void Panel_zhuejiemian::bindSettingsScreens() {
  ExportViewTool::bindScaleButton(*this, "buttonSetting", [] {
    GameStatistics::statisCommonEvent(kSettingsEvent, "0", "0");
    Director::openPanel<Panel_shezhi>();
  });
  ExportViewTool::bindScaleButton(*this, "buttonUp", [] {
    GameStatistics::statisCommonEvent(kUpgradesEvent, "0", "0");
    Director::openPanel<Panel_daojuqianghua>();
  });
  ExportViewTool::bindClickFunc(buttonAgeTip,
                                [] { Director::openPanelWithSingleton<PanelAgeTip>(std::any(), nullptr); });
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
    // The first call sets the flag and skips the base. The flag is static, so a menu built later
    // goes straight to the base call.
    bOpenInst = true;
    return;
  }
  PanelBase::adaptInsertAdv();
}

void Panel_zhuejiemian::onWeight() {
  ObjExtentions::WidgetRightBottom(groupBtns);
  ObjExtentions::WidgetLeft(groupLeft);
  ObjExtentions::WidgetRightBottom(buttonSetting);
  ObjExtentions::WidgetLeftTop(groupBar);
  // updateButtonState doesn't touch buttonStartNormal, so refreshing the buttons can't bring it
  // back on a tower-defence-only setup.
  if (db::vex_db::only_tafang_map == 1) setShown(buttonStartNormal, false);
}

void Panel_zhuejiemian::onLoaded() {
  ChannelLogo::show(resNode.get());
  updateButtonState();
  // The lambdas registered here capture this, so none of them may run after the menu is gone.
  QFEventDispatcher::RegisterEvent("GAME_START", this, [this](const std::any&) { close(false); });
  // Registered before getShortcutState is called below, so that an answer arriving at once already
  // finds its handler.
  QFEventDispatcher::RegisterEvent("SDK_GET_SHORTCUT_STATE_SUC", this,
                                   [this](const std::any&) { setShown(buttonAddToDesk, shortcutButtonShown()); });
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a payload
  // that isn't exactly a float, even a double, is ignored.
  QFEventDispatcher::RegisterEvent(MSG::UPDATE_ONLINE_TIME, this, [this](const std::any& data) {
    if (const auto* fraction = std::any_cast<float>(&data)) onUpdateOnlineTime(*fraction);
  });
  // Two of the three coin bars are hidden, which leaves barTuPoShi as the one that is given an
  // item.
  setShown(barQiangHuaShi, false);
  setShown(barLianDaoBi, false);
  if (barTuPoShi) barTuPoShi->setItemId(kSapphireItemId);
  // Its answer updates the shortcut button.
  if (db::vex_db::isSupportInstallShortcut && channel.getShortcutState) channel.getShortcutState();
  // Hidden until an online-time update starts the rising tween, which shows it.
  setShown(textRewardTip, false);
}

// With support on, the button shows while isInstallShortcut is unset or returns false; with
// support off the channel isn't asked at all.
bool Panel_zhuejiemian::shortcutButtonShown() {
  return db::vex_db::isSupportInstallShortcut && !(channel.isInstallShortcut && channel.isInstallShortcut());
}

// Visibility follows the settings each time this runs. The tower title is one above the stored
// wave and is set only once that map is unlocked: a curWave of 4 reads "5", and missing tower data
// reads "0".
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
  // Unlike the lines above, this one can only hide: with a notice present and Chinese as the
  // language, the button keeps the visibility it had.
  if (vex_db::game_notice.empty() || mgrLanguage::language != Language::Chinese) setShown(buttonGongGao, false);
  // The hidden climbing-tower button still shows the wave to continue from.
  if (buttonStartPaTa && mgrRole::isMapUnlock(mgrMap::kPaTaMapId))
    buttonStartPaTa->setTitle(mgrMap::pata_data ? std::to_string(mgrMap::pata_data->curWave + 1) : "0");
}

void Panel_zhuejiemian::bindStoreScreens() {
  if (buttonShop) ExportViewTool::bindScaleButton(*this, "buttonShop", [] { Director::openPanel<Panel_Store>(); });
  ExportViewTool::bindClickFunc(buttonCdk, [] { Director::openPanelWithSingleton<PanelCdKey>(std::any(), nullptr); });
  // Kept hidden by updateButtonState; its screen is still wired.
  ExportViewTool::bindClickFunc(buttonStartSiShen, [] { Director::openPanel<Panel_sishen_map>(); });
}

// Each start button reports its mode as a number before it asks the seams to open the next screen.
void Panel_zhuejiemian::bindRoadButtons() {
  ExportViewTool::bindClickFunc(buttonStartNormal, [] {
    GameStatistics::statisCommonEvent(kStartModeEvent, std::to_string(MapMode::Normal), "0");
    LobbySeams::openMapListByWait(MapMode::Normal);
  });
  ExportViewTool::bindClickFunc(buttonStartTaFang, [] {
    GameStatistics::statisCommonEvent(kStartModeEvent, std::to_string(MapMode::TaFang), "0");
    LobbySeams::openMapListByWait(MapMode::TaFang);
  });
  // Kept hidden by updateButtonState; its screens are still wired.
  ExportViewTool::bindClickFunc(buttonStartPaTa, [] {
    GameStatistics::statisCommonEvent(kStartModeEvent, std::to_string(MapMode::PaTa), "0");
    // pata_data is read at the click, not at binding time, so the flag reflects whether tower data
    // exists at that moment.
    LobbySeams::openClimbingTower(mgrMap::pata_data.has_value());
  });
  if (buttonOnline) ExportViewTool::bindScaleButton(*this, "buttonOnline", [this] { on_click_buttonOnline(); });
}

void Panel_zhuejiemian::onUpdateOnlineTime(float fraction) {
  // The meter's picture is the loader's image.
  if (auto* fill = spriteOnline ? dynamic_cast<GImage*>(spriteOnline->content()) : nullptr) {
    // An image without a fill method gets the horizontal one before the amount is set; a method it
    // already has is kept.
    if (fill->fillMethod() == FillMethod::None) fill->setFillMethod(FillMethod::Horizontal);
    fill->setFillAmount(fraction);
  }
  if (!textRewardTip) return;
  // Without a meter instance the tip falls back to an increment of 1. An increment of 0.5 reads
  // "+0.5", where std::to_string would give "0.500000".
  const float increment = mgrOnlineRewards::Inst ? mgrOnlineRewards::Inst->onceIncrement : 1.0f;
  textRewardTip->setText("+" + fmt::format("{}", increment));
  // A rise still running from an earlier update is removed first, otherwise two tweens would drive
  // the same Y.
  GTween::kill(textRewardTip, false, TweenProp::Y);
  // The rise begins at the tip's current Y. Finishing hides the tip and puts Y back to 0, so the
  // next full run goes from 0 to -16.
  GTween::to(textRewardTip->y(), kRewardTipTopY, kRewardTipSeconds)
      .setTarget(textRewardTip, TweenProp::Y)
      .onStart([tip = textRewardTip->handle()](GTweener&) {
        // The callbacks hold a handle instead of the raw pointer, because the text field may be
        // destroyed before the half second is over; they then do nothing.
        if (auto* t = tip.get()) t->setVisible(true);
      })
      .onComplete([tip = textRewardTip->handle()] {
        if (auto* t = tip.get()) {
          t->setVisible(false);
          t->setY(0);
        }
      });
}

void Panel_zhuejiemian::on_click_buttonOnline() {
  GameStatistics::statisCommonEvent(kOnlineRewardEvent, "0", "0");
  auto* meter = mgrOnlineRewards::Inst.get();
  if (!meter) return;
  // A copy, so the popup and the grant use the same id even if the meter's reward changes in
  // between.
  const std::string itemId = meter->reward.id;
  // The cast drops the fraction: 2.7 gives 2, while 0.9 gives 0 and leaves the meter running.
  const int count = static_cast<int>(meter->getValue());
  if (itemId.empty() || count == 0) return;
  // ONLY_SHOW keeps the popup from granting, because addItem below credits the items; another type
  // would give them twice.
  ProgressionSeams::openRewardPopup(ItemInfo{itemId, count, showItemType::ONLY_SHOW});
  if (mItem::Inst) mItem::Inst->addItem(itemId, count, -1);
  // Restarted last, once the value has been read and granted, so the same amount can't be claimed
  // again.
  meter->reRun();
}
