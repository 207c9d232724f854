/*
 * Runs a test shop panel whose retry button flips a page and whose back button closes it, over a
 * list of kSkillCount rows.
 */
#include "devtools/testing/Panel_test.h"

#include "devtools/inactive/LogOnlyButtons.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"

using namespace platform::ui;

// Toggles the first controller between pages 0 and 1; a page other than 0 goes to 0, and a null
// component or controller is ignored.
void switchFirstPage(GComponent* com) {
  Controller* c = com ? com->getControllerAt(0) : nullptr;
  if (c) c->setSelectedIndex(c->selectedIndex() == 0 ? 1 : 0);
}

void Panel_test::getExportNodeNames() {
  buttonSkill = LogOnlyButtons::bind(*this, "buttonSkill");
  buttonYaoshui = LogOnlyButtons::bind(*this, "buttonYaoshui");
  buttonBuyRetry = ExportViewTool::bindButton(*this, "buttonBuyRetry", [this] { switchFirstPage(resTransform()); });
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { close(); });
  listSkill = ExportViewTool::bindRequired<GList>(*this, "listSkill");
}

void Panel_test::onLoaded() {
  skillItem.clear();
  for (int i = 0; i < kSkillCount; ++i) skillItem.push_back({i, std::to_string(i) + "__"});
  // The renderer is empty, so nothing from skillItem is written into the rows.
  listSkill->itemRenderer = [](int, GObject*) {};
  listSkill->setNumItems(kSkillCount);
}
