/*
 * Fills a shop card from the role row of a tower id, and keeps the row and both state flags in
 * fields that stay readable afterwards.
 */
#include "lobby/starmap/CustomTaUpItem.h"

#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

void CustomTaUpItem::getExportNodeNames() {
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
}

void CustomTaUpItem::setData(const std::string& towerId) {
  roleDb = db::get_role_db_map().get(towerId);
  // An unknown id leaves roleDb null while the flags, pages and texts keep their former values, so
  // check roleDb before relying on them.
  if (!roleDb) return;
  isUnlock = mgrRole::isTowerUnlock(towerId);
  isGeted = mgrRole::isTowerGetted(towerId);
  // The two pages are independent: a tower that is unlocked but not owned shows page 1 here and
  // page 0 on the next controller.
  if (Controller* c = getControllerAt(0)) c->setSelectedIndex(isGeted ? 0 : 1);
  if (Controller* c = getControllerAt(1)) c->setSelectedIndex(isUnlock ? 0 : 1);
  spriteIcon->setURL(roleDb->icon);
  textPrice->setText("*" + std::to_string(roleDb->price));
  textName->setText(ObjExtentions::Lang(roleDb->name));
}
