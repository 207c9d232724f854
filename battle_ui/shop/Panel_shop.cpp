/*
 * Shows the skill offer and the potions through one list: the item renderer checks the page of
 * controller 0 as it fills a card, so the page decides which of the two mgrSkill lists a row
 * number refers to. A change of tab therefore sets the page first and refills after. Purchases, a
 * finished rewarded ad and the end of the battle arrive as events; the first two refill the list,
 * the last closes the panel. The offers themselves stay in mgrSkill, which also does the redraw.
 */
#include "battle_ui/shop/Panel_shop.h"

#include <any>

#include "battle_ui/levelup/Panel_miji.h"
#include "battle_ui/shop/CustomSkillItemBuy.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "combat/skill/mgrSkill.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/SkillStruct.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/Director.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrMap.h"

using namespace platform::ui;

namespace {
// A list that is not there counts as empty, so callers can size the view without a null check of
// their own.
int skillCount() { return mgrSkill::shopSkillList ? static_cast<int>(mgrSkill::shopSkillList->size()) : 0; }
int waterCount() { return mgrSkill::shopWaterList ? static_cast<int>(mgrSkill::shopWaterList->size()) : 0; }
}  // namespace

Panel_shop::Panel_shop() {
  bOpenAndCloseAnim = true;
  bMaskClose = true;
}

void Panel_shop::getExportNodeNames() {
  using E = ExportViewTool;
  buttonWater = E::bindButton(*this, "buttonWater", [this] { on_click_buttonWater(); });
  buttonSkill = E::bindButton(*this, "buttonSkill", [this] { on_click_buttonSkill(); });
  buttonBuyRetry = E::bindButton(*this, "buttonBuyRetry", [this] { on_click_buttonBuyRetry(); });
  buttonSuper = E::bindButton(*this, "buttonSuper", [this] { on_click_buttonSuper(); });
  buttonBack = E::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  emptyTip = E::bindRequired<GObject>(*this, "emptyTip");
  listSkill = E::bindRequired<GList>(*this, "listSkill");
}

void Panel_shop::onLoaded() {
  // The row number is checked against the list of the current page, because the two lists can
  // differ in length. A number out of range or a null entry leaves the card as it is.
  listSkill->itemRenderer = [this](int i, GObject* obj) {
    auto* card = dynamic_cast<CustomSkillItemBuy*>(obj);
    if (!card || i < 0) return;
    const auto index = static_cast<size_t>(i);
    if (tab() == kWaterPage) {
      if (i < waterCount() && (*mgrSkill::shopWaterList)[index]) card->setWater((*mgrSkill::shopWaterList)[index]->id);
    } else if (i < skillCount() && (*mgrSkill::shopSkillList)[index]) {
      card->setSkill((*mgrSkill::shopSkillList)[index]->id.value_or(""));
    }
  };
  listSkill->setNumItems(skillCount());
  if (skillCount() > 0) {
    // The redraw button is offered only when there is a skill offer at opening; with none it is
    // hidden and the empty tip takes over.
    ScreenAdHooks::checkAdvUi(kRndAdPoint, buttonBuyRetry);
    emptyTip->setVisible(false);
  } else {
    buttonBuyRetry->setVisible(false);
    emptyTip->setVisible(true);
  }
  // Without recipe ids the button that opens Panel_miji is hidden.
  if (mgrMap::getMiJiIds().empty()) buttonSuper->setVisible(false);
  // Closes the recruit screen and the chest screens under it.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  QFEventDispatcher::RegisterEvent(MSG::SHOP_BUY_SUC, this, [this](const std::any&) { onMsgShopBuySuc(); });
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    // The pointer form of any_cast gives null for a payload of another type, so such an event is
    // ignored instead of throwing.
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
  QFEventDispatcher::RegisterEvent(MSG::GAME_FINISH, this, [this](const std::any&) { onMsgGameFinish(); });
}

// Without a controller the panel behaves as if the skill page were open.
int Panel_shop::tab() const {
  auto* c = GetResControllerAt(0);
  return c ? c->selectedIndex() : kSkillPage;
}

void Panel_shop::setTab(int page) {
  if (auto* c = GetResControllerAt(0)) c->setSelectedIndex(page);
}

void Panel_shop::refill() { listSkill->setNumItems(tab() == kWaterPage ? waterCount() : skillCount()); }

void Panel_shop::onMsgShopBuySuc() { refill(); }

void Panel_shop::onMsgAdvShowSuc(const AdvUserData& data) {
  // The event is shared by the ad points, so the name must match; a missing name reads as empty
  // and does not. A panel already closing leaves the offer untouched.
  if (data.advName.value_or("") != kRndAdPoint || isClosing()) return;
  mgrSkill::randomShopSkills();
  // The redraw concerns skills, so the potion page is left before the cards are filled; otherwise
  // the renderer would read the potion list with the skill count.
  if (tab() == kWaterPage) setTab(kSkillPage);
  listSkill->setNumItems(skillCount());
  buttonBuyRetry->setVisible(false);
}

void Panel_shop::onMsgGameFinish() {
  if (!isClosing()) close(false);
}

void Panel_shop::on_click_buttonBack() {
  if (!isClosing()) close(false);
}

void Panel_shop::on_click_buttonWater() {
  // The page goes first, since both the row count and the renderer depend on it.
  setTab(kWaterPage);
  refill();
}

void Panel_shop::on_click_buttonSkill() {
  setTab(kSkillPage);
  refill();
}

void Panel_shop::on_click_buttonBuyRetry() { mgrAdv::requestRewardedAd(kRndAdPoint, kRndQuestion); }

void Panel_shop::on_click_buttonSuper() { Director::openPanelWithSingleton<Panel_miji>(std::any(), nullptr); }
