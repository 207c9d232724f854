/*
 * Asks the developer for a text and hands the answer to a callback. openInput packs the title and
 * the callback into one shared request and sends it as the panel's context; onLoaded unpacks it,
 * and onClickOk reports through it.
 */
#include "devtools/dialogs/EditorInput.h"

#include <any>

#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

void EditorInput::openInput(InputCallback callback, const std::string& title) {
  auto request = std::make_shared<InputContext>();
  request->title = title;
  request->callback = std::move(callback);
  Director::openPanel<EditorInput>(std::any(request), nullptr);
}

void EditorInput::Dispose() { PanelBase::Dispose(); }

void EditorInput::getExportNodeNames() {
  input = ExportViewTool::bindRequired<platform::ui::GTextInput>(*this, "input");
  textTitle = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "textTitle");
  buttonNo = ExportViewTool::bindButton(*this, "buttonNo", [this] { close(false); });
  buttonOk = ExportViewTool::bindButton(*this, "buttonOk", [this] { onClickOk(); });
}

void EditorInput::onLoaded() {
  // The pointer form of any_cast gives null for an empty or different context instead of throwing,
  // so inputContext then stays null and the title is blank.
  if (auto* c = std::any_cast<std::shared_ptr<InputContext>>(&context); c && *c) inputContext = *c;
  textTitle->setText(inputContext ? inputContext->title : "");
}

void EditorInput::onClickOk() {
  // The text and the request are taken before close, so the callback needs nothing from the closed
  // panel.
  const std::string text = input->text();
  auto request = inputContext;
  close(false);
  if (request && request->callback) request->callback(text);
}
