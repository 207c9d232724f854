/*
 * Fills a reward cell from a type and an id: the type picks the table, and the row found there
 * gives the picture, the name and the page. Each branch looks up its row before touching a node,
 * so a failed lookup leaves the earlier content whole.
 */
#include "lobby/maplist/CustomMapItemUnlockItem.h"

#include "combat/skill/mgrSkill.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

namespace {
constexpr int kRolePage = 0;
constexpr int kSkillPage = 1;
}  // namespace

void CustomMapItemUnlockItem::getExportNodeNames() {
  spriteSkillIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteSkillIcon");
  spriteRoleIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteRoleIcon");
  imageSkillFrame = ExportViewTool::bindRequired<GImage>(*this, "imageSkillFrame");
  textItemName = ExportViewTool::bindRequired<GTextField>(*this, "textItemName");
}

void CustomMapItemUnlockItem::setData(const MapItemUnlockData& data) {
  // This may be null; the picture and name are then still set, and only the page switch is
  // skipped.
  Controller* kind = getControllerAt(0);
  if (data.type == MapItemUnlockItemType::skill) {
    auto skill = mgrSkill::getSkill(data.id);
    if (!skill) return;
    if (kind) kind->setSelectedIndex(kSkillPage);
    spriteSkillIcon->setURL(skill->icon);
    textItemName->setText(ObjExtentions::Lang(skill->name));
  } else if (data.type == MapItemUnlockItemType::role) {
    auto role = db::get_role_db_map().get(data.id);
    if (!role) return;
    if (kind) kind->setSelectedIndex(kRolePage);
    spriteRoleIcon->setURL(role->icon);
    textItemName->setText(ObjExtentions::Lang(role->name));
  }
}
