#include "channel/screens/Panel_guanxingdianji.h"

#include <algorithm>

#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/data/vex_db.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/PanelDialog.h"
#include "platform/core/Frame.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/core/Log.h"

using db::vex_db;

namespace {
const int kResetHook = platform::registerResetHook("Panel_guanxingdianji", [] { Panel_guanxingdianji::resetForTests(); });

float now() { return platform::Time::unscaledTime(); }

// The battle's pause bits are reached through the dialog's battle hooks (the battle lies above).
void pauseBattle() {
  if (PanelDialog::battle.pause) PanelDialog::battle.pause(Panel_guanxingdianji::kPauseFlag);
}
void resumeBattle() {
  if (PanelDialog::battle.resume) PanelDialog::battle.resume(Panel_guanxingdianji::kPauseFlag);
}

// Configured values the popup can be filled and rewarded with: items and amounts side by side,
// and a fill that can be reached.
bool offerPossible() {
  return !vex_db::b_confuse_itemIds.empty() && vex_db::b_confuse_itemIds.size() == vex_db::b_confuse_amounts.size() &&
         vex_db::b_confuse_continue_duration > 0 && vex_db::b_confuse_continue_count > 0;
}
}  // namespace

void Panel_guanxingdianji::resetForTests() {
  (void)kResetHook;
  startGameTime = 0;
  nextAlertTime = 0;
  openRewardPopup = nullptr;
}

void Panel_guanxingdianji::tryAlert() {
  float t = now();
  if (t < startGameTime + static_cast<float>(vex_db::b_confuse_frezen_duration)) return;
  // The roll comes before the cool-down test: every call from here spends one.
  if (!Tools::randomEnable(vex_db::b_confuse_click_ratio)) return;
  if (nextAlertTime >= t) return;
  nextAlertTime = t + static_cast<float>(vex_db::b_confuse_click_cd);
  if (!offerPossible()) return;
  Director::openPanelWithSingleton<Panel_guanxingdianji>(std::any(), nullptr);
}

Panel_guanxingdianji::Panel_guanxingdianji() { bOpenAndCloseAnim = true; }

void Panel_guanxingdianji::create(SuccessCallback callback) {
  pauseBattle();
  PanelBase::create(std::move(callback));
}

void Panel_guanxingdianji::getExportNodeNames() {
  spriteBar = ExportViewTool::bindRequired<platform::ui::GImage>(*this, "spriteBar");
  buttonClick = ExportViewTool::bindButton(*this, "buttonClick", [this] { on_click_buttonClick(); });
  buttonClose = ExportViewTool::bindButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
}

void Panel_guanxingdianji::onLoaded() {
  if (vex_db::b_confuse_continue_count > 0)
    timePerClick = static_cast<float>(vex_db::b_confuse_continue_duration) /
                   static_cast<float>(vex_db::b_confuse_continue_count);
  spriteBar->setFillAmount(0);
  Timer::callLoopFrame([this] { update(); }, TimerOwner(this));
}

void Panel_guanxingdianji::on_click_buttonClick() {
  if (!isStart) {
    // The first tap only starts the bar.
    isStart = true;
    buttonClose->setVisible(false);
    return;
  }
  totalTime += timePerClick;
  lastClickTime = now();
}

void Panel_guanxingdianji::on_click_buttonClose() {
  if (isClosing()) return;
  close(false);
  resumeBattle();
}

void Panel_guanxingdianji::update() {
  if (!isStart || isClosing()) return;
  if (now() > lastClickTime + timePerClick)
    totalTime = std::max(0.0f, totalTime - 2 * platform::Time::deltaTime());
  float duration = static_cast<float>(vex_db::b_confuse_continue_duration);
  // A popup opened with no fill duration counts as full at once instead of dividing by zero.
  float fraction = duration > 0 ? std::clamp(totalTime / duration, 0.0f, 1.0f) : 1.0f;
  spriteBar->setFillAmount(fraction);
  if (fraction < 1) return;
  isStart = false;
  buttonClick->setVisible(false);
  alertAward();
  close(false);
}

void Panel_guanxingdianji::alertAward() {
  const auto& ids = vex_db::b_confuse_itemIds;
  const auto& amounts = vex_db::b_confuse_amounts;
  int opened = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!db::get_item_db_map().get(ids[i])) continue;
    if (!openRewardPopup) {
      platform::log::warning("Panel_guanxingdianji: no reward popup to grant item " + ids[i]);
      continue;
    }
    // Each reward popup resumes the battle's bit when it goes.
    openRewardPopup(ItemInfo{ids[i], i < amounts.size() ? amounts[i] : 0, ""});
    ++opened;
  }
  // No popup would ever release the battle.
  if (opened == 0) resumeBattle();
}

void Panel_guanxingdianji::Dispose() {
  PanelBase::Dispose();
  nextAlertTime = now() + static_cast<float>(vex_db::b_confuse_click_cd);
}
