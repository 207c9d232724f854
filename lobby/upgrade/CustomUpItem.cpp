/*
 * Draws one upgrade card and sells its next level. setData reads the level from mgrRole, picks the
 * matching table row and switches the node groups; on_click_buttonBuy pays from that same row and
 * then calls setData again to show the result. upDb, curLevel and maxLevel are thus the state
 * shared between drawing and buying, and they are as fresh as the last setData. setAdv turns the
 * card into an ad cell by hiding the groups that setData shows.
 */
#include "lobby/upgrade/CustomUpItem.h"

#include <algorithm>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/codec/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
// Accepts null, so a node that was not bound is skipped.
void setShown(GObject* obj, bool shown) {
  if (obj) obj->setVisible(shown);
}
}  // namespace

void CustomUpItem::getExportNodeNames() {
  spriteIcon = ExportViewTool::bindRequired<GLoader>(*this, "spriteIcon");
  spriteMax = ExportViewTool::bindRequired<GLoader>(*this, "spriteMax");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textLevel = ExportViewTool::bindRequired<GTextField>(*this, "textLevel");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
  textTuposhi = ExportViewTool::bindRequired<GTextField>(*this, "textTuposhi");
  buttonBuy = ExportViewTool::bindButton(*this, "buttonBuy", [this] { on_click_buttonBuy(); });
  ad.bind(*this);
  groupBase = ExportViewTool::bindRequired<GGroup>(*this, "groupBase");
  groupCoin = ExportViewTool::bindRequired<GGroup>(*this, "groupCoin");
  groupTuposhi = ExportViewTool::bindRequired<GGroup>(*this, "groupTuposhi");
  groupPrice = ExportViewTool::bindRequired<GGroup>(*this, "groupPrice");
}

void CustomUpItem::setData(const std::string& id) {
  upId = id;
  curLevel = mgrRole::getUpLevel(id);
  maxLevel = mgrRole::getUpMaxLevel(id);
  // A card may have been an ad cell or a card at the maximum before, so the ad frame, both groups
  // and the maximum mark are put back first. The branches below then change just what differs.
  ad.hideFrame();
  setShown(groupBase, true);
  setShown(groupPrice, true);
  setShown(spriteMax, false);
  auto rows = db::get_up_db_map().get(id);
  // Rows count from 0, and the row at curLevel is the one to buy next. With a maximum of 5, level
  // 3 reads row 3; level 5 has no next row and reads row 4, and a saved level of 7 also ends at
  // min(7, 5) - 1 = 4.
  const bool atMax = curLevel >= maxLevel;
  // A saved level past the rows (the table shrank) shows the last row as the maximum.
  upDb = rows ? rows->get(atMax ? std::min(curLevel, maxLevel) - 1 : curLevel) : nullptr;
  if (!upDb) {
    platform::log::warning("upgrade " + id + " has no rows");
    // upDb is null from here on, which is what makes on_click_buttonBuy return at once.
    setShown(groupBase, false);
    return;
  }
  if (atMax) {
    setShown(buttonBuy, false);
    setShown(groupPrice, false);
    setShown(spriteMax, true);
  } else {
    setShown(buttonBuy, true);
    // The currencies are independent: a row priced at 100 coins and 0 sapphires shows the coin
    // group alone, and a row with both shows both.
    setShown(groupCoin, upDb->price > 0);
    if (upDb->price > 0) textPrice->setText(std::to_string(upDb->price));
    setShown(groupTuposhi, upDb->sapphire > 0);
    if (upDb->sapphire > 0) textTuposhi->setText(std::to_string(upDb->sapphire));
  }
  // The type column has to hold a PropIndex number, as the cast checks nothing; the name and the
  // description are both looked up with it.
  pIndex = static_cast<PropIndex>(upDb->type);
  textName->setText(PropReader::toString(pIndex));
  // The row's own value fills {0} and the total reported by mgrRole fills {1}.
  textDesc->setText(platform::codec::formatText(PropReader::getDesc(pIndex), upDb->value, mgrRole::getTotalValue(id)));
  textLevel->setText(ObjExtentions::Lang(kLevelTextId) + std::to_string(curLevel + 1));
  spriteIcon->setURL(upDb->icon);
}

void CustomUpItem::setAdv(const std::string& advName) {
  ad.place(advName);
  setShown(groupBase, false);
  setShown(groupPrice, false);
}

void CustomUpItem::on_click_buttonBuy() {
  if (!upDb || curLevel >= maxLevel || !mItem::Inst) return;
  // Both balances are checked before anything is taken, so a shortage of sapphires cannot cost the
  // player coins. When both are short, the tip names the coins.
  const bool coinsOk = mItem::Inst->enoughItem(ITEM_ID::COIN, upDb->price);
  const bool sapphiresOk = mItem::Inst->enoughItem(ITEM_ID::SAPPHIRE, upDb->sapphire);
  if (!coinsOk || !sapphiresOk) {
    mgrAlert::alertText(ObjExtentions::Lang(coinsOk ? kSapphiresShortTextId : kCoinsShortTextId));
    return;
  }
  mItem::Inst->subItem(ITEM_ID::COIN, upDb->price, ITEM_CHANGE_REASON::BUY_UP);
  mItem::Inst->subItem(ITEM_ID::SAPPHIRE, upDb->sapphire, ITEM_CHANGE_REASON::BUY_UP);
  // The level is raised after both payments and before setData, which reads the level back from
  // mgrRole; drawn earlier, the card would offer the level just bought again.
  mgrRole::lvup(upId);
  setData(upId);
}

void CustomUpItem::dispose() {
  // The ad is closed before the base class disposes of the card, while the nodes bound to it still
  // exist.
  ad.close(false);
  CustomButton::dispose();
}
