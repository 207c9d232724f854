/*
 * Offers a level-up for a watched video next to a native ad, while its own bit keeps the battle
 * paused. Opening sets the bit, binds the widgets, then starts listening for the video's result
 * and fills the ad slot. The video button only sends a request; the reward comes through the
 * success message, which closes the screen. Every way out ends in Dispose, which undoes these
 * steps.
 */
#include "battle_ui/hud/Panel_gamebox.h"

#include <any>
#include <functional>
#include <optional>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "channel/ads/ComNativeAd.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

Panel_gamebox::Panel_gamebox() {
  bOpenAndCloseAnim = true;
  // Paired with the resume at the end of Dispose: the bit stays set for as long as the screen has
  // not been disposed.
  GameManager::pause(PauseFlag::open_dialog);
}

void Panel_gamebox::getExportNodeNames() {
  using E = ExportViewTool;
  buttonAdLvup = E::bindButton(*this, "buttonAdLvup", [this] { on_click_buttonAdLvup(); });
  comNativeAd = E::bindRequired<GComponent>(*this, "comNativeAd");
  advIcon = E::bindRequired<GLoader>(*this, "advIcon");
  advTitle = E::bindRequired<GObject>(*this, "advTitle");
  advDesc = E::bindRequired<GObject>(*this, "advDesc");
  // The slot takes these two clicks over; ours only log, added once the slot is open.
  buttonNativePanel = E::bindRequired<GButton>(*this, "buttonNativePanel");
  buttonNativeDownload = E::bindRequired<GButton>(*this, "buttonNativeDownload");
  buttonNativeClose = E::bindButton(*this, "buttonNativeClose", [this] { on_click_buttonNativeClose(); });
  buttonClose = E::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
}

void Panel_gamebox::onLoaded() {
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& payload) {
    if (const auto* data = std::any_cast<AdvUserData>(&payload)) onMsgAdvShowSuc(*data);
  });
  // The slot is made once; a second load keeps the one already open.
  if (comAd) return;
  comAd = std::make_shared<ComNativeAd>(kNativeName, comNativeAd, advIcon, advTitle, advDesc, buttonNativePanel,
                                        buttonNativeDownload);
  ExportViewTool::bindClickFunc(buttonNativePanel, [this] { on_click_buttonNativePanel(); });
  ExportViewTool::bindClickFunc(buttonNativeDownload, [this] { on_click_buttonNativeDownload(); });
}

void Panel_gamebox::on_click_buttonAdLvup() {
  // The callback captures nothing of this screen, so it does not depend on the screen still being
  // there.
  mgrAdv::requestRewardedAd(kAdvName, kAdvQuestion, [] { mgrAdv::dispatchAdv(kAdvName, std::nullopt, true, false); });
}

void Panel_gamebox::onMsgAdvShowSuc(const AdvUserData& data) {
  // The success message is shared by all ad points, so the name decides whether it is meant for
  // this screen.
  if (!data.advName || *data.advName != kAdvName || rewarded) return;
  rewarded = true;
  mgrSkill::alertSkillPanel(-1);
  close();
}

void Panel_gamebox::on_click_buttonNativePanel() { platform::log::info(kNativePanelLog); }
void Panel_gamebox::on_click_buttonNativeDownload() { platform::log::info(kNativeDownloadLog); }

void Panel_gamebox::on_click_buttonNativeClose() {
  if (!comAd) return;
  // true marks a close by the player. Dropping the slot afterwards keeps Dispose from closing it a
  // second time with false.
  comAd->close(true);
  comAd.reset();
}

void Panel_gamebox::on_click_buttonClose() { close(); }

void Panel_gamebox::Dispose() {
  if (comAd) {
    comAd->close(false);
    comAd.reset();
  }
  QFEventDispatcher::RemoveEvent(this);
  // Taken before the screen goes: disposal clears the context.
  auto rearm = std::any_cast<std::function<void()>>(&context) ? std::any_cast<std::function<void()>>(context) : nullptr;
  PanelBase::Dispose();
  if (rearm) rearm();
  GameManager::resume(PauseFlag::open_dialog);
}
