/*
 * Fills one weapon row from the weapon's battle totals and, in the same setData call, adds damage,
 * shots and kills to the goals kept under the weapon's row id. The text and the goals read the
 * same totals, but the goals take whole numbers while the texts go through the shared number
 * formatters.
 */
#include "battle_ui/widgets/CustomWeaponInfoItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "battle/entity/EntityWeapon.h"
#include "framework/core/Tools.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/GBasic.h"
#include "progression/quest/mGoal.h"

using namespace platform::ui;

void CustomWeaponInfoItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textDamage = ExportViewTool::bindRequired<GTextField>(*this, "textDamage");
  textTime = ExportViewTool::bindRequired<GTextField>(*this, "textTime");
  textDamagePerSec = ExportViewTool::bindRequired<GTextField>(*this, "textDamagePerSec");
}

void CustomWeaponInfoItem::setData(const EntityWeapon& wp) {
  if (!wp.weaponDb) return;
  const auto& row = *wp.weaponDb;
  spriteIcon->setURL(row.icon);
  textName->setText(ObjExtentions::Lang(row.name));
  // A weapon taken in the last moment still counts as held for one second.
  const int seconds = std::max(1, static_cast<int>(wp.getTotalTime()));
  textTime->setText(Tools::formatTime(seconds));
  textDamage->setText(Tools::getBigNumberStr(wp.totalDamage, true));
  // The minimum of one second also keeps this division off zero: 300 damage over 0.4 s shows as
  // 300 per second, and 900 over 90.7 s as 10.
  textDamagePerSec->setText(Tools::getBigNumberStr(wp.totalDamage / seconds, true));

  // The whole damage, at least 0; a total past the goal's int range counts as its largest value.
  const double whole = std::floor(wp.totalDamage);
  // Both limits are tested before the cast, since casting a double outside int's range is
  // undefined. Writing !(whole > 0) also sends NaN to 0; 1234.9 becomes 1234.
  const int damage = !(whole > 0) ? 0 : whole >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(whole);
  mGoal::commit(ACTION_ID::WP_DAMAGE, damage, row.id, GOAL_COMMIT_MODE::ADD);
  mGoal::commit(ACTION_ID::WP_SHOT, wp.totalShotCount, row.id, GOAL_COMMIT_MODE::ADD);
  mGoal::commit(ACTION_ID::WP_KILL, wp.totalKillCount, row.id, GOAL_COMMIT_MODE::ADD);
}
