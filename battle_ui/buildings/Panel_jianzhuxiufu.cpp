/*
 * Runs the popup that rebuilds a destroyed building for experience. fillInfo reads name, level and
 * price from the building in the context, and the price it stores is the one the repair button
 * later charges. The building may be rebuilt or vanish while the popup is open, so both the fill
 * and the button check again that it is still there and still dead. Outside taps are passed to the
 * battle and may hand the popup a new building through setContext.
 */
#include "battle_ui/buildings/Panel_jianzhuxiufu.h"

#include "battle/controller/GameManager.h"
#include "battle/entity/EntityBuilding.h"
#include "battle_ui/buildings/BuildingPopup.h"
#include "framework/core/MSG.h"
#include "framework/core/QFEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/data/RoleTables.h"
#include "framework/ui/ExportViewTool.h"
#include "framework/ui/ObjExtentions.h"
#include "framework/ui/ScaleButton.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/GBasic.h"
#include "platform/ui/GButton.h"

using namespace platform::ui;

Panel_jianzhuxiufu::Panel_jianzhuxiufu() {
  bShowMask = false;
  bOpenAndCloseAnim = true;
}

void Panel_jianzhuxiufu::getExportNodeNames() {
  using E = ExportViewTool;
  buttonClose = E::bindScaleButton(*this, "buttonClose", [this] { on_click_buttonClose(); });
  buttonEmtpy = E::bindScaleButton(*this, "buttonEmtpy", [this] { on_click_buttonEmtpy(); });
  buttonLvup = E::bindButton(*this, "buttonLvup", [this] { on_click_buttonLvup(); });
  textName = E::bindRequired<GTextField>(*this, "textName");
  textLevel = E::bindRequired<GTextField>(*this, "textLevel");
  groupPnl = E::bindRequired<GGroup>(*this, "groupPnl");
}

// Works before and after loading: an unloaded popup only stores the context and the guard time,
// and onLoaded does the filling.
void Panel_jianzhuxiufu::setContext(std::any context) {
  PanelBase::setContext(std::move(context));
  canCloseTime = platform::Time::time() + building_popup::kCloseGuard;
  fillInfo();
}

void Panel_jianzhuxiufu::onLoaded() {
  fillInfo();
  // The touch goes to the battle as well as to the close button, which lets one tap choose the
  // next building.
  if (auto* node = buttonClose->guiNode())
    node->onTouchEnd().add([](EventContext&) {
      if (GameManager::Inst) GameManager::Inst->updateClickBuilding();
    });
  buttonEmtpy->bTween = false;
  // Other popups listening for this message are closed first; registering afterwards keeps this
  // one from closing itself.
  QFEventDispatcher::DispatchEventImm(MSG::CLOSE_LVUP_PANEL);
  QFEventDispatcher::RegisterEvent(MSG::CLOSE_LVUP_PANEL, this, [this](const std::any&) { close(); });
}

std::shared_ptr<EntityBuilding> Panel_jianzhuxiufu::entity() const { return building_popup::liveBuilding(context); }

void Panel_jianzhuxiufu::fillInfo() {
  if (!isLoaded() || isClosing()) return;
  auto b = entity();
  if (!b || !b->isDead) {
    close();
    return;
  }
  textName->setText(b->roleDb ? ObjExtentions::Lang(b->roleDb->name) : "");
  textLevel->setText(ObjExtentions::Lang(kLevelTextId) + std::to_string(b->level));
  if (auto* name = buttonLvup->getChild("name")) name->setText(ObjExtentions::Lang(kRepairTextId));
  // Without a level row the price is 0. It is kept in the field so that the amount charged equals
  // the amount on the button.
  price = b->curUpDb ? b->curUpDb->fixCost : 0;
  buttonLvup->setTitle(std::to_string(price));
  updatePos();
}

void Panel_jianzhuxiufu::onUpdate() {
  PanelBase::onUpdate();
  updatePos();
}

void Panel_jianzhuxiufu::updatePos() {
  if (const auto p = building_popup::anchor(*this, entity())) {
    // Centres the group on the anchor and rests its bottom edge there: with the anchor at (300,
    // 400) and a group of 200 by 100, it goes to (200, 300).
    groupPnl->setXY(p->x - groupPnl->width() / 2, p->y - groupPnl->height());
  }
}

void Panel_jianzhuxiufu::onPanelOpenAnim(std::function<void()> onComplete) {
  building_popup::growIn(groupPnl);
  Timer::callLater(kOpenAnimTime, std::move(onComplete), TimerOwner(this));
}

void Panel_jianzhuxiufu::on_click_buttonLvup() {
  auto b = entity();
  // Checked again before paying, so experience is not spent on a building that already stands.
  if (!b || !b->isDead) {
    close();
    return;
  }
  // When the experience does not suffice, nothing is revived and the popup stays open.
  if (!GameManager::costExp(price)) return;
  b->revive(1);
  close();
}

void Panel_jianzhuxiufu::on_click_buttonClose() {
  // Strictly later than the guard time, so the tap that opened or moved the popup does not also
  // close it.
  if (platform::Time::time() > canCloseTime) close();
}

void Panel_jianzhuxiufu::on_click_buttonEmtpy() { platform::log::info(kEmptyLog); }
