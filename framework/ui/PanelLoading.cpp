/*
 * Drives the loading bar from three events: progress raises destPercent, the frame update moves
 * curPercent towards it, and the matching load end sets both to 1. Progress carries no load id,
 * while the load end must match the id in the context. PanelLoading then closes and announces it;
 * PanelLoadingFirst may first show a licence text and wait for a tap.
 */
#include "framework/ui/PanelLoading.h"

#include <cmath>

#include "framework/app/StartupSeams.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/vex_db.h"
#include "framework/ui/ChannelLogo.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ToolsUI.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

std::function<void()> PanelLoading::openAgeTip;

namespace {
const int kReset = platform::registerResetHook("PanelLoading", [] { PanelLoading::resetForTests(); });
}  // namespace

void PanelLoading::resetForTests() { openAgeTip = nullptr; }

PanelLoading::PanelLoading() { bShowMask = false; }

void PanelLoading::getExportNodeNames() {
  labelProgress = ExportViewTool::bind<platform::ui::GObject>(*this, "labelProgress");
  labelClickTip = ExportViewTool::bind<platform::ui::GObject>(*this, "labelClickTip");
  textLicenceInfo = ExportViewTool::bind<platform::ui::GObject>(*this, "textLicenceInfo");
  progressBardLoading = ExportViewTool::bind<platform::ui::GProgressBar>(*this, "progressBardLoading");
  buttonAgeTip = ExportViewTool::bindButton(*this, "buttonAgeTip", [this] { on_click_buttonAgeTip(); });
}

void PanelLoading::onLoaded() {
  QFEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_END, this, [this](const std::any& e) { onMsgLoadEnd(e); });
  QFEventDispatcher::RegisterEvent(BASE_MSG::RES_LOAD_PROGRESS, this,
                                   [this](const std::any& e) { onMsgLoadingProgress(e); });
  QFEventDispatcher::RegisterEvent(BASE_MSG::SDK_VEX_CHANGED, this,
                                   [this](const std::any& e) { onMsgSdkVexChanged(e); });
  if (progressBardLoading) progressBardLoading->setValue(0);
  if (labelProgress) labelProgress->setText("0%");
  updateAgeTip();
  if (labelClickTip) labelClickTip->setVisible(false);
  if (textLicenceInfo) textLicenceInfo->setVisible(false);
  ChannelLogo::show(resNode.get());
  updateProgress();
}

void PanelLoading::updateAgeTip() { buttonAgeTip->setVisible(db::vex_db::open_age_tip == 1); }

void PanelLoading::updateProgress() {
  if (!progressBardLoading) return;
  // The bar takes the fraction, the label drops it: 0.255 sets the bar to about 25.5 and shows
  // "25%".
  progressBardLoading->setValue(curPercent * 100.0);
  if (labelProgress) labelProgress->setText(std::to_string(static_cast<int>(std::trunc(curPercent * 100.0f))) + "%");
}

void PanelLoading::onUpdate() {
  PanelBase::onUpdate();
  if (!isLoaded() || curPercent >= destPercent) return;
  // The min keeps the last step from passing the target: from 0.495 with a target of 0.5 the bar
  // stops at 0.5, not 0.505.
  curPercent = std::min(curPercent + kStep, destPercent);
  updateProgress();
}

void PanelLoading::onMsgLoadingProgress(const std::any& e) {
  const float* p = std::any_cast<float>(&e);
  // The payload must be a float; an int or double is ignored. So is a value at or below the
  // target: after 0.5, a late 0.3 changes nothing.
  if (!p || *p <= destPercent) return;
  destPercent = *p;
  updateProgress();
}

void PanelLoading::onMsgSdkVexChanged(const std::any&) { updateAgeTip(); }

bool PanelLoading::isMyLoad(const std::any& e) const {
  const int* id = std::any_cast<int>(&e);
  const int* mine = std::any_cast<int>(&context);
  // A pointer any_cast gives null for a wrong or empty type, so a mismatched payload or context
  // counts as another load instead of throwing.
  return id && mine && *id == *mine;
}

void PanelLoading::finish() {
  // Closing comes before the announcement, so listeners run when close() has already been called;
  // nothing after it touches a member.
  close(false);
  QFEventDispatcher::DispatchEventImm(WAIT_LOADING_CLOSE);
}

void PanelLoading::onMsgLoadEnd(const std::any& e) {
  if (!isMyLoad(e)) return;
  // Skips the remaining climb. With both values equal, onUpdate() has nothing left to move while
  // the screen stays up.
  curPercent = destPercent = 1;
  updateProgress();
  finish();
}

void PanelLoading::on_click_buttonAgeTip() {
  if (openAgeTip)
    openAgeTip();
  else
    platform::log::warning("PanelLoading: no age tip screen to open");
}

void PanelLoadingFirst::onMsgLoadEnd(const std::any& e) {
  if (!isMyLoad(e)) return;
  curPercent = destPercent = 1;
  updateProgress();
  auto licence = StartupSeams::channelLicenceInfo ? StartupSeams::channelLicenceInfo() : std::nullopt;
  // No provider, no value and an empty text all mean there is nothing to read, so the screen
  // finishes at once like its base class.
  if (!licence || licence->empty()) {
    finish();
    return;
  }
  if (labelClickTip) labelClickTip->setVisible(true);
  if (textLicenceInfo) {
    textLicenceInfo->setVisible(true);
    textLicenceInfo->setText(*licence);
  }
  ToolsUI::registerTouch(resNode.get(), [this](QFTouchEventContext& c) {
    // isClosing() keeps a further tap from announcing the close twice.
    if (c.bClick && !isClosing()) finish();
  });
}
