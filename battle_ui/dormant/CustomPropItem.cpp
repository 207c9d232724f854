/*
 * Fills a property row by asking PropReader for the name, value and icon of one PropIndex; the row
 * keeps no hero, so a changed value needs another setData call.
 */
#include "battle_ui/dormant/CustomPropItem.h"

#include "battle/actors/Hero.h"
#include "battle/world/PropReader.h"
#include "framework/ui/ExportViewTool.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomPropItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textValue = ExportViewTool::bindRequired<GTextField>(*this, "textValue");
}

void CustomPropItem::setData(int index, Hero& hero) {
  // Not range-checked here; the caller must pass a valid one.
  const auto idx = static_cast<PropIndex>(index);
  textName->setText(PropReader::declaredName(idx));
  textValue->setText(PropReader::getFromHero(idx, hero));
  spriteIcon->setURL(PropReader::getIcon(idx));
}
