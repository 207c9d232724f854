/*
 * Binds the tip's single text node to its field.
 */
#include "progression/guide/ViewGuideTip.h"

#include "framework/ui/ExportViewTool.h"

void ViewGuideTip::getExportNodeNames() {
  labelContent = ExportViewTool::bind<platform::ui::GObject>(*this, "labelContent");
}
