/*
 * Paints a role card and carries out its offer. setData picks one of three faces, owned, trial or
 * for sale, and the click handlers act on what it left behind: the visibility of groupPrice, price
 * and roleDb. A trial runs in a loop through the ad manager: the click requests the ad,
 * dispatchTry passes the role's id on, and the listener from onCreate starts the battle when a
 * success for that id comes back.
 */
#include "lobby/roleselect/CustomRoleItem.h"

#include "battle/controller/GameManager.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/db.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "lobby/common/LobbyBattle.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/inventory/ITEM_ID.h"
#include "progression/inventory/mItem.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

namespace {
constexpr const char* kOwnedTitle = "9";
constexpr const char* kForSaleTitle = "10";
constexpr const char* kBoughtTip = "11";

void setShown(GObject* obj, bool shown) {
  if (obj) obj->setVisible(shown);
}
}  // namespace

void CustomRoleItem::getExportNodeNames() {
  spriteRole = ExportViewTool::bindRequired<GLoader>(*this, "spriteRole");
  spriteWeapon = ExportViewTool::bindRequired<GLoader>(*this, "spriteWeapon");
  textName = ExportViewTool::bindRequired<GTextField>(*this, "textName");
  textDesc = ExportViewTool::bindRequired<GTextField>(*this, "textDesc");
  textPrice = ExportViewTool::bindRequired<GTextField>(*this, "textPrice");
  buttonStart = ExportViewTool::bindButton(*this, "buttonStart", [this] { on_click_buttonStart(); });
  buttonAdGet = ExportViewTool::bindButton(*this, "buttonAdGet", [this] { on_click_buttonAdGet(); });
  ad.bind(*this);
  groupBase = ExportViewTool::bindRequired<GGroup>(*this, "groupBase");
  groupSuper = ExportViewTool::bindRequired<GGroup>(*this, "groupSuper");
  groupPrice = ExportViewTool::bindRequired<GGroup>(*this, "groupPrice");
}

void CustomRoleItem::onCreate() {
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& data) {
    const auto* user = std::any_cast<AdvUserData>(&data);
    // The event is not addressed to one card, so the ad point and the role id must both match this
    // one.
    if (!user || user->advName != kTryAdvName || !roleDb || user->param != roleDb->id) return;
    // Copied because the reset may free the row that owns the string.
    const std::string roleId = roleDb->id;
    // Cleared first: a second success for the same request starts nothing.
    roleDb.reset();
    startWithRole(roleId);
    GameStatistics::statisCommonEvent(kTryStatistics, roleId, "0");
  });
}

void CustomRoleItem::dispose() {
  ad.close(false);
  CustomButton::dispose();
}

void CustomRoleItem::setAdv(const std::string& advName) {
  ad.place(advName);
  for (auto* group : {groupBase, groupSuper, groupPrice}) setShown(group, false);
}

void CustomRoleItem::setData(const std::string& roleId) {
  auto row = db::get_role_db_map().get(roleId);
  if (!row) return;
  // Undoes setAdv, so a cell that held the ad can show a role again.
  ad.hideFrame();
  for (auto* group : {groupBase, groupPrice, groupSuper}) setShown(group, true);
  roleDb = row;
  spriteRole->setURL(row->icon);
  textName->setText(ObjExtentions::Lang(row->name));
  textDesc->setText(ObjExtentions::Lang(row->desc));
  setShown(buttonAdGet, false);
  setShown(buttonStart, true);
  // The order sets the priority: an owned role is never offered as a trial, and a role with an
  // active trial shows no price.
  if (mgrRole::isRoleGetted(row->id)) {
    setShown(groupPrice, false);
    price = 0;
    buttonStart->setTitle(ObjExtentions::Lang(kOwnedTitle));
  } else if (row->bAdvTry && mgrAdv::getActive(kTryAdvName)) {
    setShown(groupPrice, false);
    setShown(buttonStart, false);
    setShown(buttonAdGet, true);
    mgrAdv::statisVideoShow(kTryAdvName);
  } else {
    setShown(groupPrice, true);
    // Kept for the click, which charges this field: at 500 the text reads "500" and buying takes
    // 500 coins.
    price = row->price;
    textPrice->setText(std::to_string(price));
    buttonStart->setTitle(ObjExtentions::Lang(kForSaleTitle));
  }
  setShown(groupSuper, row->bSuper);
  if (!row->skillId.empty())
    if (auto skill = mgrSkill::getSkill(row->skillId)) spriteWeapon->setURL(skill->icon);
}

void CustomRoleItem::on_click_buttonStart() {
  if (!roleDb) return;
  // The visible price group is the for-sale flag. Buying hides it, so the next click falls through
  // to the battle.
  if (groupPrice->visible()) {
    // The coins go first; if they cannot be taken, the role is not granted and the card stays for
    // sale.
    if (!mItem::Inst || !mItem::Inst->subItem(ITEM_ID::COIN, price, ITEM_CHANGE_REASON::BUY_ROLE)) {
      mgrAlert::alertNoEnough(ITEM_ID::COIN);
      return;
    }
    mgrAlert::alertText(ObjExtentions::Lang(kBoughtTip));
    buttonStart->setTitle(ObjExtentions::Lang(kOwnedTitle));
    setShown(groupPrice, false);
    mgrRole::getRole(roleDb->id, false);
    return;
  }
  startWithRole(roleDb->id);
}

void CustomRoleItem::startWithRole(const std::string& roleId) {
  GameManager::heroId = roleId;
  lobby::openBattle();
}

void CustomRoleItem::on_click_buttonAdGet() {
  if (!roleDb) return;
  // The card may be gone by the time the player answers.
  mgrAdv::requestRewardedAd(kTryAdvName, kTryQuestion, [self = handle<CustomRoleItem>()] {
    if (auto* card = self.get()) card->dispatchTry();
  });
}

void CustomRoleItem::dispatchTry() {
  // Skipped if the card has lost its role since the click, for instance through a trial that
  // already started.
  if (roleDb) mgrAdv::dispatchAdv(kTryAdvName, roleDb->id, true, false);
}
