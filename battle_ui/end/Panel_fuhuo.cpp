/*
 * Offers a way back into a lost battle and lets only one way out take effect. onLoaded picks the
 * offer, and the close, free revive and ad success handlers each test isClosing() before they
 * close, so a second click or a late message does nothing. The pause bit set in the constructor is
 * released in Dispose, whichever way was taken.
 */
#include "battle_ui/end/Panel_fuhuo.h"

#include <any>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/end/Panel_gameover.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GButton.h"

Panel_fuhuo::Panel_fuhuo() {
  bOpenAndCloseAnim = true;
  GameManager::pause(PauseFlag::alive);
}

void Panel_fuhuo::getExportNodeNames() {
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  buttonRevieve = ExportViewTool::bindButton(*this, "buttonRevieve", [this] { on_click_buttonRevieve(); });
  buttonRevieveAd = ExportViewTool::bindButton(*this, "buttonRevieveAd", [this] { on_click_buttonRevieveAd(); });
}

void Panel_fuhuo::onLoaded() {
  auto* gm = GameManager::Inst;
  // The free revive comes first: with reviveValue 1 and adRevieveCount 1 only the ad button is
  // hidden, and the ad revive is kept for later.
  if (gm && gm->hero && gm->hero->reviveValue > 0) {
    buttonRevieveAd->setVisible(false);
  } else if (GameManager::adRevieveCount > 0 && mgrAdv::getActive(kAdvName)) {
    buttonRevieve->setVisible(false);
    mgrAdv::statisVideoShow(kAdvName);
  } else {
    // Leaves before the listener is registered, so a screen without an offer does not react to ad
    // messages.
    on_click_buttonClose();
    return;
  }
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& payload) {
    // Other ad points send the same message, so both the payload type and the point name must
    // match.
    const auto* data = std::any_cast<AdvUserData>(&payload);
    if (data && data->advName == kAdvName) onAdvSuc();
  });
}

void Panel_fuhuo::on_click_buttonClose() {
  if (isClosing()) return;
  close();
  // Through the battle, so a battle already ended gets no second end screen.
  if (auto* gm = GameManager::Inst)
    gm->openGameOverOnce(false);
  else
    Director::openPanel<Panel_gameover>(std::any(false), nullptr);
}

void Panel_fuhuo::on_click_buttonRevieve() {
  if (isClosing()) return;
  close();
  auto* gm = GameManager::Inst;
  if (!gm || !gm->hero) return;
  gm->hero->reviveValue -= 1;
  gm->hero->revive(kFreeReviveHp);
}

// The click spends nothing and leaves the screen open; the ad revive is counted down in onAdvSuc,
// after the ad has succeeded.
void Panel_fuhuo::on_click_buttonRevieveAd() { mgrAdv::requestRewardedAd(kAdvName, kAdvQuestion); }

void Panel_fuhuo::onAdvSuc() {
  // A success arriving after another way out was taken would revive a second time.
  if (isClosing()) return;
  close();
  GameManager::adRevieveCount -= 1;
  if (auto* gm = GameManager::Inst; gm && gm->hero) gm->hero->revive(kAdvReviveHp);
}

void Panel_fuhuo::Dispose() {
  // The listener captures this, so it is removed before the panel is torn down.
  QFEventDispatcher::RemoveEvent(this);
  PanelBase::Dispose();
  GameManager::resume(PauseFlag::alive);
}
