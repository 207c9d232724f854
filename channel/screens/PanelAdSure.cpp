/*
 * Binds the nodes of a yes/no prompt and answers its buttons: yes writes a log line and leaves the
 * screen open, while no logs and then closes it with the base class's non-immediate close.
 */
#include "channel/screens/PanelAdSure.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

void PanelAdSure::getExportNodeNames() {
  text_desc = ExportViewTool::bindRequired<platform::ui::GTextField>(*this, "text_desc");
  button_no = ExportViewTool::bindButton(*this, "button_no", [this] { on_click_button_no(); });
  button_yes = ExportViewTool::bindButton(*this, "button_yes", [this] { on_click_button_yes(); });
}

void PanelAdSure::on_click_button_yes() { platform::log::info("---> on_click_button_yes"); }

void PanelAdSure::on_click_button_no() {
  platform::log::info("---> on_click_button_no");
  close(false);
}
