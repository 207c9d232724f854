/*
 * Fills one day cell in place: buildUi writes the day number, both controllers and the click
 * handler anew on each call, so the owner can call it again after a sign-in. The nodes must be
 * bound before it.
 */
#include "lobby/cdkey/CustomHuoDongSignItem.h"

#include <fmt/format.h>

#include "framework/ui/ObjExtentions.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"

using namespace platform::ui;

void CustomHuoDongSignItem::getExportNodeNames() {
  textDay = ExportViewTool::bindRequired<GTextField>(*this, "textDay");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
}

void CustomHuoDongSignItem::buildUi(int index, bool isSigned, bool canSign) {
  itemIdx = index;
  textDay->setText(platform::codec::formatText(ObjExtentions::Lang(kDayTextId), index + 1));
  if (Controller* c = getControllerAt(0)) c->setSelectedIndex(isSigned ? 0 : 1);
  if (Controller* c = getControllerAt(1)) c->setSelectedIndex(canSign ? 1 : 0);
  // PanelCdKey builds the same cell again after a sign-in, so the handler of the earlier build is
  // dropped before the new one is bound.
  onClick().clear();
  ExportViewTool::bindClickFunc(this, [this] { onClickItem(); });
}

void CustomHuoDongSignItem::onClickItem() { platform::log::info(fmt::format("onClickItem {}", itemIdx)); }
