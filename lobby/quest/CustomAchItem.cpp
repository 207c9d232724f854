/*
 * Draws one achievement from its quest state and its table row. The mark comes from mQuest and the
 * picture and text from the table, so an id without a table row clears both but can still set the
 * mark.
 */
#include "lobby/quest/CustomAchItem.h"

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "progression/quest/mQuest.h"

using namespace platform::ui;

void CustomAchItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
}

void CustomAchItem::setData(const std::string& questId) {
  // Without a quest manager the achievement counts as not met.
  isFinish = mQuest::Inst && mQuest::Inst->isCommitable(questId);
  if (Controller* c = getControllerAt(0)) c->setSelectedIndex(isFinish ? 1 : 0);
  auto row = db::get_quest_db(questId);
  spriteIcon->setURL(row ? row->icon : "");
  textDesc->setText(row ? ObjExtentions::Lang(row->desc) : "");
}
