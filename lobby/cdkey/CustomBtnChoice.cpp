/*
 * Fills both tab buttons' loader pointers by node name; until getExportNodeNames() has run,
 * getNotice() returns null.
 */
#include "lobby/cdkey/CustomBtnChoice.h"

#include "platform/ui/GBasic.h"

using platform::ui::GLoader;

void CustomBtnChoice::getExportNodeNames() {
  arrow = ExportViewTool::bindRequired<GLoader>(*this, "arrow");
  notice = ExportViewTool::bindRequired<GLoader>(*this, "notice");
}

void CustomBtnNoChoice::getExportNodeNames() { notice = ExportViewTool::bindRequired<GLoader>(*this, "notice"); }
