/*
 * Points one picture loader at the icon of a role or weapon row. Both setters store the id before
 * the lookup, so objectId is set even for an unknown id, and the later call wins.
 */
#include "lobby/pata/CustomPaTaItem.h"

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomPaTaItem::getExportNodeNames() { spriteRole = ExportViewTool::bindRequired<GLoader>(*this, "spriteRole"); }

void CustomPaTaItem::setRoleId(const std::string& roleId) {
  objectId = roleId;
  if (auto row = db::get_role_db_map().get(roleId)) spriteRole->setURL(row->icon);
}

void CustomPaTaItem::setWeaponId(const std::string& weaponId) {
  objectId = weaponId;
  if (auto row = db::get_weapon_db_map().get(weaponId)) spriteRole->setURL(row->icon);
}
