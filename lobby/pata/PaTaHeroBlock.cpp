/*
 * Writes a role's table row and the values of a hero preview into nodes that the owning screen has
 * bound; all six pointers must be set before fill is called.
 */
#include "lobby/pata/PaTaHeroBlock.h"

#include <cmath>

#include <fmt/format.h>

#include "battle/actors/Hero.h"
#include "framework/core/Tools.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrMap.h"

void PaTaHeroBlock::fill(const std::string& roleId, Hero& hero) const {
  if (auto row = db::get_role_db_map().get(roleId)) {
    textRoleName->setText(ObjExtentions::Lang(row->name));
    textSkillDesc->setText(ObjExtentions::Lang(row->desc));
    spriteRole->setURL(row->icon);
  }
  // A hero without roleData shows 0 HP. nearbyint rounds halves to the even number by default, so
  // 100.5 shows as 100 and 101.5 as 102.
  const float maxHp = hero.roleData ? hero.roleData->maxHp : 0.0f;
  textHp->setText(platform::codec::formatText(ObjExtentions::Lang(kHpTextId), static_cast<int>(std::nearbyint(maxHp))));
  textReviveCount->setText(platform::codec::formatText(ObjExtentions::Lang(kReviveTextId), hero.reviveValue));
  textSpeed->setText(
      platform::codec::formatText(ObjExtentions::Lang(kSpeedTextId), fmt::format("{:.1f}", hero.moveSpeed.value())));
}

std::string PaTaHeroBlock::bestText() {
  // The stored wave is one below the number shown: a bestData.wave of 4 reads as 5.
  return ObjExtentions::Lang(kBestTextId) + std::to_string(mgrMap::bestData.wave + 1) + ObjExtentions::Lang(kWaveTextId) +
         "\n" + Tools::formatTime(mgrMap::bestData.gameTime);
}
