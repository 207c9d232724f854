/*
 * Compares a weapon's current level row with the next one and sells the step between them. The
 * first load, a click on a card and a paid raise all go through fillWeapon, which stores weaponId
 * and curDb; the raise button relies on both and takes its price from curDb. The attack and
 * fire-rate helpers multiply table values by the factors of a level row, so the same code serves
 * the current and the next column.
 */
#include "lobby/pata/Panel_PaTa_QiangHua.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/main/CustomCoinBar.h"
#include "lobby/pata/CustomPaTaItem.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"
#include "progression/maps/mgrWeapon.h"

using namespace platform::ui;

namespace {
// The attack of one bullet of the weapon: its bullet's, or its explosion bullet's when the bullet
// itself deals none.
float bulletAtk(const std::string& weaponId) {
  // A missing weapon or bullet row gives 0, which atkText shows as 0.0.
  auto weapon = db::get_weapon_db_map().get(weaponId);
  if (!weapon) return 0;
  auto bullet = db::get_bullet_db_map().get(weapon->bulletId);
  if (!bullet) return 0;
  // With an atk of 0 and an explosion bullet of 50 the result is 50. A bullet with its own attack
  // ignores the explosion's, and an explosion id without a row falls through to 0.
  if (bullet->atk == 0 && !bullet->boomBulletId.empty())
    if (auto boom = db::get_bullet_db_map().get(bullet->boomBulletId)) return boom->atk;
  return bullet->atk;
}
}  // namespace

Panel_PaTa_QiangHua::Panel_PaTa_QiangHua() { bOpenAndCloseAnim = true; }

void Panel_PaTa_QiangHua::getExportNodeNames() {
  spriteWeapon = ExportViewTool::bindRequired<GLoader>(*this, "spriteWeapon");
  listWeapon = ExportViewTool::bindRequired<GList>(*this, "listWeapon");
  buttonBack = ExportViewTool::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  barQiangHuaShi = ExportViewTool::bindRequired<CustomCoinBar>(*this, "barQiangHuaShi");
  buttonUp = ExportViewTool::bindButton(*this, "buttonUp", [this] { on_click_buttonUp(); });
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textCurAtk = ExportViewTool::bindRequired<GTextField>(*this, "textCurAtk");
  textCurShoot = ExportViewTool::bindRequired<GTextField>(*this, "textCurShoot");
  textCurSize = ExportViewTool::bindRequired<GTextField>(*this, "textCurSize");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
  textNextAtk = ExportViewTool::bindRequired<GTextField>(*this, "textNextAtk");
  textNextShoot = ExportViewTool::bindRequired<GTextField>(*this, "textNextShoot");
  textNextSize = ExportViewTool::bindRequired<GTextField>(*this, "textNextSize");
  groupUp = ExportViewTool::bindRequired<GGroup>(*this, "groupUp");
}

void Panel_PaTa_QiangHua::onLoaded() {
  listWeapon->itemRenderer = [this](int index, GObject* obj) {
    auto* card = dynamic_cast<CustomPaTaItem*>(obj);
    if (card && static_cast<size_t>(index) < weaponIdList.size()) card->setWeaponId(weaponIdList[static_cast<size_t>(index)]);
  };
  listWeapon->onClickItem().add([this](EventContext& ctx) {
    if (auto* card = dynamic_cast<CustomPaTaItem*>(std::any_cast<GObject*>(ctx.data))) fillWeapon(card->objectId);
  });
  weaponIdList = mgrRole::getPaTaQiangHuaWeapons();
  // The renderer reads weaponIdList, so the ids must be in place before the count makes the cells
  // draw.
  listWeapon->setNumItems(static_cast<int>(weaponIdList.size()));
  barQiangHuaShi->setItemId(kStoneItemId);
  // With no weapons curDb stays null, and the raise button then does nothing.
  if (!weaponIdList.empty()) fillWeapon(weaponIdList.front());
}

std::string Panel_PaTa_QiangHua::atkText(const std::string& id, const db_d::weapon_up_db& row) {
  // row.atk is a factor, not an amount: a bullet attack of 20 and a factor of 1.5 give 30.0.
  return fmt::format("{:.1f}", bulletAtk(id) * row.atk);
}

std::string Panel_PaTa_QiangHua::shootText(const std::string& id, const db_d::weapon_up_db& row) {
  auto weapon = db::get_weapon_db_map().get(id);
  // The row scales the time between shots, so a factor below 1 means faster fire: 0.5 times 0.8 is
  // 0.4, shown as 2.50. A missing weapon or a delta that is not positive shows 0.00.
  const float delta = weapon ? weapon->shotDelta * row.shotDelta : 0.0f;
  return fmt::format("{:.2f}", delta > 0 ? 1.0f / delta : 0.0f);
}

// size is a factor shown as its difference from 1: 1.25 gives 25%, 0.9 gives -10%, and 1.125 gives
// 13% because 12.5 rounds up.
std::string Panel_PaTa_QiangHua::sizeText(const db_d::weapon_up_db& row) {
  // Percent without decimals, halves away from zero, as the number formats round.
  return fmt::format("{}%", static_cast<long long>(std::round(static_cast<double>(row.size - 1.0f) * 100.0)));
}

void Panel_PaTa_QiangHua::fillWeapon(const std::string& id) {
  weaponId = id;
  // curDb is replaced even when no row is found; the null then also blocks the raise button for
  // this weapon.
  curDb = mgrWeapon::getWeaponUpDb(id, -1);
  auto weapon = db::get_weapon_db_map().get(id);
  if (weapon) spriteWeapon->setURL(weapon->icon);
  if (!curDb) return;
  textCurAtk->setText(atkText(id, *curDb));
  textCurShoot->setText(shootText(id, *curDb));
  textCurSize->setText(sizeText(*curDb));
  if (weapon) textName->setText(ObjExtentions::Lang(weapon->name));
  // At the maximum groupUp is hidden, and the next-level texts and the price keep what they held.
  const bool canRaise = !mgrWeapon::isMaxLevel(id);
  groupUp->setVisible(canRaise);
  if (!canRaise) return;
  if (auto next = mgrWeapon::getWeaponUpDb(id, mgrWeapon::getWeaponLevel(id) + 1)) {
    textNextAtk->setText(atkText(id, *next));
    textNextShoot->setText(shootText(id, *next));
    textNextSize->setText(sizeText(*next));
  }
  // The price comes from the current row, the same amount on_click_buttonUp takes, and not from
  // the next row.
  textPrice->setText(std::to_string(curDb->cost));
}

void Panel_PaTa_QiangHua::on_click_buttonBack() { close(false); }

void Panel_PaTa_QiangHua::on_click_buttonUp() {
  // At the maximum a raise gives nothing, so it takes no stones either.
  if (!curDb || mgrWeapon::isMaxLevel(weaponId)) return;
  // The payment must succeed before the level rises. A missing inventory is handled like too few
  // stones: the alert shows and nothing is raised.
  if (!mItem::Inst || !mItem::Inst->subItem(kStoneItemId, curDb->cost, -1)) {
    mgrAlert::alertNoEnough(kStoneItemId);
    return;
  }
  mgrWeapon::lvup(weaponId);
  // Loads the new level's row into curDb, so the next click pays that row's cost.
  fillWeapon(weaponId);
}
