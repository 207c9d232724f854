/*
 * Fills one day cell: buildUi() picks the reward row from the grid index, the stored count and the
 * panel's static isSignedin, then sets the texts, the icon, both state pages and the click. The
 * panel has to refresh isSignedin before it builds the cells, because the choice of week reads it.
 */
#include "lobby/signin/CustomSigninItem.h"

#include <fmt/format.h>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "lobby/common/LobbyUi.h"
#include "lobby/signin/Panel_qiandao.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GBasic.h"
#include "progression/rewards/mgrSignin.h"

using namespace platform::ui;

void CustomSigninItem::getExportNodeNames() {
  textDay = ExportViewTool::bindRequired<GTextField>(*this, "textDay");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
}

void CustomSigninItem::buildUi(int index, bool isSignedin, bool canSignin) {
  itemIdx = static_cast<float>(index);
  const int day = index + 1;
  // Without a manager the count is 0, which shows the first week.
  const int count = mgrSignin::Inst ? mgrSignin::Inst->get7Signin().count : 0;
  // The first week stays on screen for the rest of the day of its seventh sign-in.
  const bool firstWeek = count < 7 || (count == 7 && Panel_qiandao::isSignedin);
  // Index 2 takes row "3" in the first week and row "10" later. With a count of 7 and today not
  // signed, index 0 already shows row "8".
  signinId = std::to_string(firstWeek ? day : index + 8);
  textDay->setText(platform::codec::formatText(ObjExtentions::Lang(kDayTextId), day));
  if (auto row = db::get_signin_db(signinId)) {
    lobby::showItemIcon(spriteIcon, row->item_id);
    auto item = db::get_item_db(row->item_id);
    // An item without a table row shows its raw id, so id "30" with count 5 reads "30x5".
    textName->setText((item ? ObjExtentions::Lang(item->name) : row->item_id) + "x" + std::to_string(row->count));
  }
  updateSignin(isSignedin);
  updateCanSignin(canSignin);
  setClick([this] { onClickItem(); });
}

void CustomSigninItem::updateSignin(bool isSignedin) {
  if (Controller* c = getControllerAt(0)) c->setSelectedIndex(isSignedin ? 0 : 1);
}

void CustomSigninItem::updateCanSignin(bool canSignin) {
  if (Controller* c = getControllerAt(1)) c->setSelectedIndex(canSignin ? 1 : 0);
}

void CustomSigninItem::setClick(std::function<void()> action) {
  // Cells are rebuilt after each sign-in, so without the clear the handlers would pile up and one
  // tap would run several.
  onClick().clear();
  ExportViewTool::bindClickFunc(this, std::move(action));
}

void CustomSigninItem::onClickItem() { platform::log::info(fmt::format("onClickItem {}", itemIdx)); }
