/*
 * Fills a recruit card with one role, picks a free, paid or trial-ad offer for it, and turns the
 * player's choice into a change of hero. setData must come first, since the handlers work from the
 * role and price it stores. The start button pays and goes on directly, while the ad route only
 * continues when ADV_SHOW_SUC arrives. Both pass through claim, which takes the screen's single
 * recruit, before switchRole loads the look and replaces the hero.
 */
#include "battle_ui/shop/CustomShopRoleItem.h"

#include <any>

#include "battle/actors/Hero.h"
#include "battle/controller/GameManager.h"
#include "battle_ui/shop/Panel_shop_juese.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "channel/statistics/GameStatistics.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/data/RoleTables.h"
#include "framework/data/db.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/mgrAlert.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"
#include "progression/maps/mgrTower.h"

using namespace platform::ui;

void CustomShopRoleItem::getExportNodeNames() {
  using E = ExportViewTool;
  spriteRole = E::bindRequired<GLoader>(*this, "spriteRole");
  spriteWeapon = E::bindRequired<GLoader>(*this, "spriteWeapon");
  textName = E::bindRequired<GTextField>(*this, "textName");
  textDesc = E::bindRequired<GTextField>(*this, "textDesc");
  textPrice = E::bindRequired<GTextField>(*this, "textPrice");
  groupBase = E::bindRequired<GGroup>(*this, "groupBase");
  groupSuper = E::bindRequired<GGroup>(*this, "groupSuper");
  groupPrice = E::bindRequired<GGroup>(*this, "groupPrice");
  buttonStart = E::bindButton(*this, "buttonStart", [this] { on_click_buttonStart(); });
  buttonAdGet = E::bindButton(*this, "buttonAdGet", [this] { on_click_buttonAdGet(); });
}

void CustomShopRoleItem::onCreate() {
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    // The pointer form of any_cast gives null for a payload of another type, so such an event is
    // ignored.
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
}

void CustomShopRoleItem::setData(const std::string& roleId) {
  roleDb = db::get_role_db(roleId);
  // Hidden up front, so that only the trial branch below shows it and an unknown role offers no
  // ad.
  buttonAdGet->setVisible(false);
  if (!roleDb) return;
  spriteRole->setURL(roleDb->icon);
  textName->setText(ObjExtentions::Lang(roleDb->name));
  textDesc->setText(ObjExtentions::Lang(roleDb->desc));
  price = mgrTower::getTowerBuildPrice(roleId, GameManager::mapId());
  buttonStart->setVisible(true);
  // The order matters: a role priced 0 is free even if it allows a trial, and a trial role whose
  // ad point is inactive falls through to the paid offer.
  if (price == 0) {
    groupPrice->setVisible(false);
    buttonStart->setTitle(ObjExtentions::Lang(kFreeTextId));
  } else if (roleDb->bAdvTry && mgrAdv::getActive(kTryAdPoint)) {
    groupPrice->setVisible(false);
    buttonStart->setVisible(false);
    buttonAdGet->setVisible(true);
    mgrAdv::statisVideoShow(kTryAdPoint);
  } else {
    groupPrice->setVisible(true);
    textPrice->setText(std::to_string(price));
    buttonStart->setTitle(ObjExtentions::Lang(kBuyTextId));
  }
  groupSuper->setVisible(roleDb->bSuper);
  auto skill = mgrSkill::getSkill(roleDb->skillId);
  if (skill) spriteWeapon->setURL(skill->icon);
}

bool CustomShopRoleItem::claim() {
  auto owner = screen.lock();
  return !owner || owner->takeRecruit();
}

void CustomShopRoleItem::on_click_buttonStart() {
  if (!roleDb) return;
  // Tested before paying, because claim comes after costExp and a refusal there would come with
  // the experience already spent.
  if (auto owner = screen.lock(); owner && owner->recruitTaken()) return;
  // A hidden price group means the recruit is free (the ad card never shows its start button).
  if (groupPrice->visible() && !GameManager::costExp(price)) return;
  if (!claim()) return;
  switchRole();
}

void CustomShopRoleItem::on_click_buttonAdGet() {
  if (!roleDb) return;
  // The callback carries a copy of the id and not the card, so it does not depend on the card
  // outliving the ad.
  const std::string roleId = roleDb->id;
  mgrAdv::requestRewardedAd(kTryAdPoint, kTryQuestion,
                            [roleId] { mgrAdv::dispatchAdv(kTryAdPoint, roleId, false); });
}

void CustomShopRoleItem::onMsgAdvShowSuc(const AdvUserData& data) {
  // The event is not addressed to one card: both the ad point and the role id must match, or a
  // card would answer for another role's ad.
  if (!roleDb || data.advName.value_or("") != kTryAdPoint || data.param.value_or("") != roleDb->id) return;
  // Claiming first keeps an answer that comes after the recruit was taken out of the statistics as
  // well as away from the hero.
  if (!claim()) return;
  GameStatistics::statisCommonEvent(kTryStatisId, roleDb->id, "0");
  switchRole();
}

void CustomShopRoleItem::switchRole() {
  if (!roleDb) return;
  const std::string roleId = roleDb->id;
  // The card may be gone when the look has loaded: only the id is kept.
  mgrAlert::alertWaitPrefab(roleDb->prefab, [roleId] {
    // The hero is looked up once the look has loaded, not when the wait begins. Without a hero
    // only the closing message goes out.
    if (Hero* hero = GameManager::battleHero()) hero->switchRole(roleId);
    QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  });
}
