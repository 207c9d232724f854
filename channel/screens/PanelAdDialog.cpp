/*
 * Asks the player whether to watch an ad and reports the outcome once through the context's
 * callbacks. onLoaded() takes the context and starts listening for ADV_SHOW_SUC. Yes only requests
 * the ad; the matching success event leads to sureCallback, while No leads to cancleCallback. Both
 * paths end in answer(), which closes the dialog.
 */
#include "channel/screens/PanelAdDialog.h"

#include <any>

#include "channel/ads/mgrAdv.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

namespace {
constexpr const char* kLogName = "名字是";
constexpr const char* kLogNoContext = "PanelAdDialog opened without a PanelAdDialogContext; closed";
}  // namespace

PanelAdDialog::PanelAdDialog() {
  panelLayer = PANEL_LAYER::UI_TOP;
  panelStyle = PANEL_STYLE::DIALOG;
  bOpenAndCloseAnim = true;
}

void PanelAdDialog::getExportNodeNames() {
  text_desc = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "text_desc");
  button_no = ExportViewTool::bindButton(*this, "button_no", [this] { on_click_button_no(); });
  button_yes = ExportViewTool::bindButton(*this, "button_yes", [this] { on_click_button_yes(); });
}

void PanelAdDialog::onLoaded() {
  const auto* given = std::any_cast<std::shared_ptr<PanelAdDialogContext>>(&context);
  if (!given || !*given) {
    platform::log::error(kLogNoContext);
    close(true);
    return;
  }
  ctx = *given;
  text_desc->setText(ctx->desc);
  mgrAdv::statisVideoShow(ctx->advName);
  platform::log::info(ctx->desc + kLogName);
  QFEventDispatcher::RegisterEvent(BASE_MSG::ADV_SHOW_SUC, this, [this](const std::any& payload) {
    if (const auto* e = std::any_cast<AdvUserData>(&payload)) onMsgAdvShow(*e);
  });
}

void PanelAdDialog::onMsgAdvShow(const AdvUserData& e) {
  // Successes of other ad points can reach this listener too and must not settle this dialog.
  if (!ctx || e.advName != ctx->advName) return;
  answer(ctx->sureCallback);
}

void PanelAdDialog::on_click_button_yes() {
  // answered_ is still false after a failed ad, so Yes can ask again.
  if (!ctx || answered_) return;
  // The dialog stays open and waits for the ad's result.
  mgrAdv::requestRewardedAd(ctx->advName, kAskWatch);
}

void PanelAdDialog::on_click_button_no() {
  if (ctx) answer(ctx->cancleCallback);
}

void PanelAdDialog::answer(const std::function<void()>& callback) {
  // The dialog hears its point until the close animation has ended: a second success in that
  // time must not reward twice.
  if (answered_) return;
  // Set before close() and the callback, so a call back into answer() from either is ignored.
  answered_ = true;
  auto keep = self();
  // callback refers into ctx, so a copy keeps it usable whatever close() does to the dialog.
  auto run = callback;
  close(false);
  if (run) run();
}
