/*
 * Fills a yes/no dialog from the DialogContext passed as its context and reports how it ended. A
 * tap on yes or no goes through answer(), which marks the dialog answered, closes it and runs the
 * action; Dispose() runs onClose only for a dialog that ended unanswered. A static count shared by
 * the dialogs decides when the battle resumes.
 */
#include "framework/ui/PanelDialog.h"

#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/core/Frame.h"
#include "platform/core/Log.h"

PanelDialog::BattlePause PanelDialog::battle;
int PanelDialog::pausing_ = 0;

namespace {
const int kReset = platform::registerResetHook("PanelDialog", [] { PanelDialog::resetForTests(); });

bool battleExists() { return PanelDialog::battle.exists && PanelDialog::battle.exists(); }
}  // namespace

void PanelDialog::resetForTests() {
  battle = {};
  pausing_ = 0;
}

PanelDialog::PanelDialog() {
  bOpenAndCloseAnim = true;
  panelLayer = PANEL_LAYER::UI_TOP;
}

void PanelDialog::getExportNodeNames() {
  button_close = ExportViewTool::bindButton(*this, "button_close", [this] { on_click_button_close(); });
  button_no = ExportViewTool::bindButton(*this, "button_no", [this] { on_click_button_no(); });
  button_yes = ExportViewTool::bindButton(*this, "button_yes", [this] { on_click_button_yes(); });
  text_desc = ExportViewTool::bind<platform::ui::GObject>(*this, "text_desc");
  text_title = ExportViewTool::bind<platform::ui::GObject>(*this, "text_title");
}

void PanelDialog::onLoaded() {
  // The context must hold exactly a shared_ptr<DialogContext>; another type or a null pointer
  // closes the dialog with ctx empty, so no callback runs.
  auto* given = std::any_cast<std::shared_ptr<DialogContext>>(&context);
  if (!given || !*given) {
    ctx = nullptr;
    close(false);
    return;
  }
  ctx = *given;
  // An unset or empty string leaves the widget's text as it was.
  auto filled = [](const std::optional<std::string>& s) { return s && !s->empty(); };
  if (filled(ctx->desc) && text_desc) text_desc->setText(*ctx->desc);
  if (filled(ctx->title) && text_title) text_title->setText(*ctx->title);
  if (filled(ctx->yesText)) button_yes->setTitle(*ctx->yesText);
  if (filled(ctx->noText)) button_no->setTitle(*ctx->noText);
  if (!ctx->onNo) button_no->setVisible(false);
  if (battleExists()) {
    // Remembers that this dialog was counted, so Dispose() undoes only its own count even if a
    // battle started or ended meanwhile. With two such dialogs the count goes 1, 2, 1, 0 and
    // resume comes at 0.
    pausedBattle_ = true;
    ++pausing_;
    if (battle.pause) battle.pause(kPauseOpenDialog);
  }
}

void PanelDialog::answer(const std::function<void()>& action) {
  // A second tap while the close animation plays must not run the action again.
  if (answered_ || isClosing()) return;
  // Set before close(), because a close that disposes at once would otherwise run onClose as well
  // as the action.
  answered_ = true;
  close(false);
  if (action) action();
}

void PanelDialog::on_click_button_yes() { answer(ctx ? ctx->onYes : nullptr); }
void PanelDialog::on_click_button_no() { answer(ctx ? ctx->onNo : nullptr); }

void PanelDialog::on_click_button_close() {
  if (isClosing()) return;
  close(false);
}

void PanelDialog::Dispose() {
  PanelBase::Dispose();
  if (pausedBattle_) {
    pausedBattle_ = false;
    --pausing_;
    // Another dialog still open keeps the battle paused.
    if (pausing_ == 0 && battleExists() && battle.resume) battle.resume(kPauseOpenDialog);
  }
  if (ctx && !answered_) {
    answered_ = true;
    if (auto onClose = std::move(ctx->onClose)) onClose();
  }
}

void PanelDialog::askCloudChoice(const CloudChoiceRequest& request, std::function<void(CloudChoice)> answer) {
  auto c = std::make_shared<DialogContext>();
  c->title = request.title;
  c->desc = request.text;
  c->yesText = request.yesText;
  c->noText = request.noText;
  c->onYes = [answer] { answer(CloudChoice::Yes); };
  c->onNo = [answer] { answer(CloudChoice::No); };
  c->onClose = [answer] { answer(CloudChoice::Closed); };
  Director::openPanel<PanelDialog>(std::any(c), nullptr);
}
