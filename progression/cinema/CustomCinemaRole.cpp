/*
 * Binds the icon and name children of a role view and fills them from the role's database row;
 * binding must come first, since buildUi skips unbound children.
 */
#include "progression/cinema/CustomCinemaRole.h"

#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomCinemaRole::getExportNodeNames() {
  spriteRoleIcon = ExportViewTool::bind<GLoader>(*this, "spriteRoleIcon");
  textRoleName = ExportViewTool::bind<GTextField>(*this, "textRoleName");
}

void CustomCinemaRole::buildUi(const std::string& roleId) {
  auto row = db::get_role_db(roleId);
  // Leaves whatever an earlier call showed.
  if (!row) return;
  if (spriteRoleIcon) spriteRoleIcon->setURL(row->icon);
  if (textRoleName) textRoleName->setText(ObjExtentions::Lang(row->name));
}
