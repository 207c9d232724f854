/*
 * Lists the roles of mgrRole's recruit offer and lets one of them be taken. The constructor sets a
 * pause bit and Dispose clears it, so the battle stands still for the whole life of the object.
 * Cards get a handle to this screen, through which takeRecruit() can be asked before a recruit
 * goes ahead. A finished rewarded ad has mgrRole draw a new offer, after which the list is filled
 * again.
 */
#include "battle_ui/shop/Panel_shop_juese.h"

#include <any>

#include "battle/controller/GameManager.h"
#include "battle/controller/PauseFlag.h"
#include "battle_ui/shop/CustomShopRoleItem.h"
#include "channel/ads/mgrAdv.h"
#include "channel/records/AdvUserData.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ScreenAdHooks.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GList.h"
#include "progression/maps/mgrRole.h"

using namespace platform::ui;

Panel_shop_juese::Panel_shop_juese() {
  bOpenAndCloseAnim = true;
  bMaskClose = true;
  GameManager::pause(PauseFlag::zan_ting);
}

void Panel_shop_juese::getExportNodeNames() {
  using E = ExportViewTool;
  buttonBack = E::bindButton(*this, "buttonBack", [this] { on_click_buttonBack(); });
  buttonBuyRetry = E::bindButton(*this, "buttonBuyRetry", [this] { on_click_buttonBuyRetry(); });
  listRole = E::bindRequired<GList>(*this, "listRole");
}

void Panel_shop_juese::onLoaded() {
  listRole->itemRenderer = [this](int i, GObject* obj) {
    auto* card = dynamic_cast<CustomShopRoleItem*>(obj);
    // The offer is fetched anew for each card, so a refill after a redraw shows the new roles and
    // the range check uses the current size.
    const auto& offer = mgrRole::getZhaoMuRole();
    if (!card || i < 0 || static_cast<size_t>(i) >= offer.size()) return;
    card->screen = handle<Panel_shop_juese>();
    card->setData(offer[static_cast<size_t>(i)]);
  };
  refill();
  ScreenAdHooks::checkAdvUi(kRndAdPoint, buttonBuyRetry);
  // Closes an open chest or super choice; this screen's own handler comes only after it.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  // Registered after the dispatch above; in the other order opening the screen would close it at
  // once.
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) { onMsgCloseLvupPanel(); });
  QFEventDispatcher::RegisterEvent(MSG::ADV_SHOW_SUC, this, [this](const std::any& p) {
    if (const auto* data = std::any_cast<AdvUserData>(&p)) onMsgAdvShowSuc(*data);
  });
}

void Panel_shop_juese::refill() { listRole->setNumItems(static_cast<int>(mgrRole::getZhaoMuRole().size())); }

void Panel_shop_juese::Dispose() {
  PanelBase::Dispose();
  // Balances the pause of the constructor; without it the bit would stay set after the screen is
  // gone.
  GameManager::resume(PauseFlag::zan_ting);
}

// Checks and claims in one call: the first caller gets true and sets the flag, a later one gets
// false, as does a call while the screen is closing or disposed.
bool Panel_shop_juese::takeRecruit() {
  if (recruitTaken_ || isClosing() || isDisposed()) return false;
  recruitTaken_ = true;
  return true;
}

void Panel_shop_juese::onMsgCloseLvupPanel() {
  if (!isClosing()) close(false);
}

void Panel_shop_juese::onMsgAdvShowSuc(const AdvUserData& data) {
  // Other ad points report through the same event, and a missing name counts as no match.
  if (data.advName.value_or("") != kRndAdPoint || isClosing()) return;
  buttonBuyRetry->setVisible(false);
  mgrRole::randomZhaoMuRole();
  refill();
}

void Panel_shop_juese::on_click_buttonBack() {
  if (!isClosing()) close(false);
}

void Panel_shop_juese::on_click_buttonBuyRetry() { mgrAdv::requestRewardedAd(kRndAdPoint, kRndQuestion); }
