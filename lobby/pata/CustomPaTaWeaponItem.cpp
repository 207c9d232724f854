/*
 * Fills a weapon card from the weapon object the given hero holds, so damage and fire rate are
 * asked of that weapon instead of being read from the table row.
 */
#include "lobby/pata/CustomPaTaWeaponItem.h"

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "battle/entity/EntityWeapon.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomPaTaWeaponItem::getExportNodeNames() {
  spriteRole = ExportViewTool::bindRequired<GLoader>(*this, "spriteRole");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textAtk = ExportViewTool::bindRequired<GTextField>(*this, "textAtk");
  textShoot = ExportViewTool::bindRequired<GTextField>(*this, "textShoot");
  textAttr = ExportViewTool::bindRequired<GTextField>(*this, "textAttr");
}

void CustomPaTaWeaponItem::setWeaponId(const std::string& id, Hero& hero) {
  weaponId = id;
  auto w = hero.getWeapon(id);
  // weaponId is already stored here, so a click on the card still reports the id even when its
  // texts and picture stay as they were.
  if (!w || !w->weaponDb) return;
  textName->setText(ObjExtentions::Lang(w->weaponDb->name));
  textAtk->setText(ObjExtentions::Lang(kAtkTextId) + fmt::format("{}", w->getBulletDamage(w->weaponDb->bulletId)));
  const float delta = w->getShotDelta();
  // Turns the seconds between shots into a rate: a delta of 0.25 shows 4.0. A zero or negative
  // delta shows 0.0 and avoids the division.
  textShoot->setText(ObjExtentions::Lang(kShootTextId) + fmt::format("{:.1f}", delta > 0 ? 1.0f / delta : 0.0f));
  textAttr->setText("");
  spriteRole->setURL(w->weaponDb->icon);
}
