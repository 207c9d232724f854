/*
 * Turns key presses into edits of one text: both handlers work out the new text and pass it to
 * setInputStr, which stores it and then tells onChange.
 */
#include "lobby/cdkey/CustomKeybord.h"

#include <string_view>

#include "platform/ui/GButton.h"

void CustomKeybord::getExportNodeNames() {
  for (char key : std::string_view(kKeys))
    ExportViewTool::bindButton(*this, std::string("button_") + key, [this, key] { on_click_button(key); });
  ExportViewTool::bindButton(*this, "button_del", [this] { on_click_button_del(); });
}

void CustomKeybord::setInputStr(const std::string& text) {
  inputStr_ = text;
  if (onChange) onChange(inputStr_);
}

void CustomKeybord::on_click_button(char key) { setInputStr(inputStr_ + key); }

void CustomKeybord::on_click_button_del() {
  // With no character left, size() - 1 would wrap round; returning also spares onChange a call
  // without a change.
  if (inputStr_.empty()) return;
  setInputStr(inputStr_.substr(0, inputStr_.size() - 1));
}
