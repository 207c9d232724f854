/*
 * Shows the outcome and runs the coin multiplier. While isStart is set, onUpdate passes unscaled
 * time to updateBar, which keeps rateIndex in step with the bar; a confirmed ad request clears
 * isStart, and onAdvSuc pays by the index left standing. The shared GameManager::totalCoin is
 * multiplied too, so the result screen opened on close reports the raised total.
 */
#include "battle_ui/end/Panel_gameover.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "battle/actors/MonsterCreaterDayNight.h"
#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/end/Panel_jieguo.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/audio/mgrSound.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/QFMath.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"

using namespace platform::ui;

void Panel_gameover::getExportNodeNames() {
  using E = ExportViewTool;
  spriteAdCoinBar = E::bindRequired<GImage>(*this, "spriteAdCoinBar");
  titleLose = E::bindRequired<GLoader>(*this, "titleLose");
  titleWin = E::bindRequired<GLoader>(*this, "titleWin");
  buttonClose = E::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  buttonAdCoin = E::bindButton(*this, "buttonAdCoin", [this] { on_click_buttonAdCoin(); });
  textDay = E::bindRequired<GTextField>(*this, "textDay");
  textAwardCoin = E::bindRequired<GTextField>(*this, "textAwardCoin");
  groupAdCoin = E::bindRequired<GGroup>(*this, "groupAdCoin");
}

bool Panel_gameover::success() const {
  const auto* won = std::any_cast<bool>(&context);
  return won && *won;
}

void Panel_gameover::onLoaded() {
  // 1. The offer runs only while the point can show an ad now.
  if (mgrAdv::checkActive(kAdvName, false)) {
    textAwardCoin->setText("");
    isStart = true;
    // Unscaled time keeps the bar moving whatever the time scale is; onUpdate must pass the same
    // clock.
    startTime = platform::Time::unscaledTime();
    spriteAdCoinBar->setFillAmount(0);
  } else {
    groupAdCoin->setVisible(false);
    textAwardCoin->setVisible(false);
  }
  // 2.
  auto* gm = GameManager::Inst;
  if (GameManager::isTaFangMode) {
    // Wave indexes start at 0, so index 0 reads as day 1; -1 stands for a missing battle or
    // spawner and reads as day 0.
    const int wave = gm && gm->monCreaterDayNight ? gm->monCreaterDayNight->curWaveIdx : -1;
    textDay->setText(platform::codec::formatText(ObjExtentions::Lang(kDayTextId), wave + 1));
  } else {
    textDay->setVisible(false);
  }
  // 3.
  if (success())
    titleLose->setVisible(false);
  else
    titleWin->setVisible(false);
  // 4. The pause bit stays: the result screen's way out destroys the battle.
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& payload) {
    const auto* data = std::any_cast<AdvUserData>(&payload);
    if (data && data->advName == kAdvName) onAdvSuc();
  });
  mgrSound::playSound(kSound);
  GameManager::pause(PauseFlag::skill_fzq);
}

void Panel_gameover::onUpdate() {
  PanelBase::onUpdate();
  if (isStart) updateBar(platform::Time::unscaledTime());
}

void Panel_gameover::updateBar(float now) {
  const float t = (now - startTime) * kBarSpeed;
  // The fraction of t is the phase of the current sweep, which lasts about 1.43 s. The fifth-power
  // curve holds the bar low for long: phase 0.5 gives 0.03, phase 0.8 gives 0.33 and phase 0.95
  // gives 0.77.
  const float a = QFMath::quintIn(t - std::floor(t));
  spriteAdCoinBar->setFillAmount(a);
  // Splits the fill into four equal steps: 0.33 * 4 = 1.32 gives index 1, which is x3. Because of
  // the curve x2 lasts for about three quarters of a sweep and x5 for its last 6 percent. The
  // clamp keeps a full bar, where 1 * 4 would give 4, at index 3.
  rateIndex = std::clamp(static_cast<int>(std::floor(a * kRateSteps)), 0, kRateSteps - 1);
  const int rate = rateIndex + 2;
  buttonAdCoin->setTitle(ObjExtentions::Lang(kRateTextId) + std::to_string(rate));
  // The amount is the whole multiplied total, not the extra: 100 coins at x3 show "+300". A child
  // that is not a text field is skipped.
  if (auto* count = dynamic_cast<GTextField*>(buttonAdCoin->getChild("count")))
    count->setText("+" + std::to_string(GameManager::totalCoin * rate));
}

void Panel_gameover::on_click_buttonClose() {
  if (isClosing()) return;
  close();
  Director::openPanel<Panel_jieguo>(context, nullptr);
}

void Panel_gameover::on_click_buttonAdCoin() {
  // The question can outlive the screen: its answer stops the bar only while the screen is there.
  mgrAdv::requestRewardedAd(kAdvName, kAdvQuestion, [self = handle<Panel_gameover>()] {
    // With isStart off, updateBar is no longer called, so the reward uses the multiplier last
    // shown on the button.
    if (self) self->isStart = false;
    mgrAdv::dispatchAdv(kAdvName, std::nullopt, true, false);
  });
}

void Panel_gameover::onAdvSuc() {
  if (isRewarded) return;
  isRewarded = true;
  isStart = false;
  groupAdCoin->setVisible(false);
  // Worked out before totalCoin is multiplied. With 100 coins and rateIndex 2 (x4), 300 are added
  // to the inventory here and totalCoin becomes 400; the first 100 are not added by this method.
  const int extra = (rateIndex + 1) * GameManager::totalCoin;
  if (extra > 0 && mItem::Inst) mItem::Inst->addItem(ITEM_ID::COIN, extra, -1);
  GameManager::totalCoin *= rateIndex + 2;
  textAwardCoin->setVisible(true);
  textAwardCoin->setText(platform::codec::formatText(ObjExtentions::Lang(kAwardTextId), GameManager::totalCoin));
}

void Panel_gameover::Dispose() {
  // The ad listener captures this and must not outlast the panel.
  QFEventDispatcher::RemoveEvent(this);
  PanelBase::Dispose();
}
