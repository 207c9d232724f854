// The two test widgets of the package "main".
#include "devtools/testing/CustomListItemTest.h"
#include "devtools/testing/CustomSkillItemBuyTest.h"
#include "devtools/testing/Panel_test.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

// Binds the parts of two test widgets, a list row and a shop card, to their members by node name.
// The row does no more than that. The card also hides its check mark on creation and flips its
// first controller's page when the buy button is clicked; buildUi stores its index and shop.
void CustomListItemTest::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
}

void CustomSkillItemBuyTest::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteIconSuper = ExportViewTool::bindRequired<GLoader>(*this, "spriteIconSuper");
  spriteNew = ExportViewTool::bindRequired<GImage>(*this, "spriteNew");
  spriteCheck = ExportViewTool::bindRequired<GImage>(*this, "spriteCheck");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textLevel = ExportViewTool::bindRequired<GTextField>(*this, "textLevel");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  buttonBuy = ExportViewTool::bindButton(*this, "buttonBuy", [this] { switchFirstPage(this); });
  groupSuper = ExportViewTool::bindRequired<GGroup>(*this, "groupSuper");
}

// Needs getExportNodeNames to have run, since spriteCheck is null until then.
void CustomSkillItemBuyTest::onCreate() { spriteCheck->setVisible(false); }

void CustomSkillItemBuyTest::buildUi(int idx, std::weak_ptr<Panel_test> shop) {
  itemIdx = idx;
  // A weak reference, so the card does not keep the shop alive.
  panelShop = std::move(shop);
}
