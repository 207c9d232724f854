/*
 * Shows one evolution choice of a tower: the skill at the given index of the tower's evolution row
 * supplies the text, and comparing that index with mgrTower's sets the chosen page.
 */
#include "lobby/starmap/CustomEvoItem.h"

#include "combat/skill/mgrSkill.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "progression/maps/mgrTower.h"

using namespace platform::ui;

void CustomEvoItem::getExportNodeNames() { textEvoDesc = ExportViewTool::bindRequired<GTextField>(*this, "textEvoDesc"); }

void CustomEvoItem::setData(const std::string& towerId, int idx) {
  auto evo = db::get_tower_evo_db_map().get(towerId);
  // An index outside the list or a missing skill leaves the former description standing, while the
  // page below is still set.
  if (evo && idx >= 0 && idx < static_cast<int>(evo->evolutions.size())) {
    if (auto skill = mgrSkill::getSkill(evo->evolutions[static_cast<size_t>(idx)]))
      textEvoDesc->setText(ObjExtentions::Lang(skill->desc));
  }
  if (Controller* c = getControllerAt(1)) c->setSelectedIndex(idx == mgrTower::getEvoIndex(towerId) ? 1 : 0);
}
