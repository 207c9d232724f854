/*
 * Shows or hides one bound image; getExportNodeNames must run before setData, which uses the
 * pointer.
 */
#include "lobby/upgrade/CustomUpLevelStateItem.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

void CustomUpLevelStateItem::getExportNodeNames() {
  spriteGou = ExportViewTool::bindRequired<platform::ui::GImage>(*this, "spriteGou");
}

void CustomUpLevelStateItem::setData(bool ok) { spriteGou->setVisible(ok); }
