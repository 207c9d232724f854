/*
 * Binds the required child "mark" as a loader; nothing here fills it.
 */
#include "battle_ui/dormant/CustomGameMark.h"

#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

void CustomGameMark::getExportNodeNames() { mark = ExportViewTool::bindRequired<platform::ui::GLoader>(*this, "mark"); }
