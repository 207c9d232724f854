/*
 * Shared binding for the picture prompts. Derived screens call bindCloseAndImage from
 * getExportNodeNames, then bindLoader for their extra icons.
 */
#include "channel/prompts/ChannelPicturePanel.h"

#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScaleButton.h"
#include "platform/ui/GBasic.h"

void ChannelPicturePanel::bindCloseAndImage(bool closes) {
  buttonClose = ExportViewTool::bindRequired<platform::ui::GObject>(*this, "buttonClose");
  // Binds the same node again for presses; without closes, buttonClosePress stays null.
  if (closes) buttonClosePress = ExportViewTool::bindScaleButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  image = bindLoader("image");
}

platform::ui::GLoader* ChannelPicturePanel::bindLoader(const char* field) {
  return ExportViewTool::bindRequired<platform::ui::GLoader>(*this, field);
}
