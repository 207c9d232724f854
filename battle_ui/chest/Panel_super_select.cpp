/*
 * Copies the supers from the context and lets the list fill a pick card for each by index; the
 * pick itself happens in the card, whose CLOSE_LVUP_PANEL event comes back here to close the
 * panel.
 */
#include "battle_ui/chest/Panel_super_select.h"

#include <any>

#include "battle_ui/chest/CustomSkillItemSuper.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

void Panel_super_select::getExportNodeNames() { skillList = ExportViewTool::bindRequired<GList>(*this, "skillList"); }

void Panel_super_select::onLoaded() {
  if (const auto* list = std::any_cast<std::vector<std::shared_ptr<SkillStruct::sSkill>>>(&context)) superSkills = *list;
  skillList->itemRenderer = [this](int i, GObject* obj) {
    auto* card = dynamic_cast<CustomSkillItemSuper*>(obj);
    if (card && i >= 0 && static_cast<size_t>(i) < superSkills.size()) card->setData(superSkills[static_cast<size_t>(i)]);
  };
  // Needs superSkills and itemRenderer in place, as it makes the list render its items.
  skillList->setNumItems(static_cast<int>(superSkills.size()));
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) {
    if (!isClosing()) close(false);
  });
}
